/*
 * Checks how VEZNATAB rows become fixed-width print lines and quoted export lines, and how
 * IspisiKontrole groups them on a listing and writes TEXTSIF.TXT. The fixture stores four rows in
 * an order unlike their key order and leaves an old TEXTSIF.TXT behind. A finished run must
 * replace that file with the rows in key order, while a cancelled or refused run must leave it as
 * it was. files() lists the directory without the store's own "kdm." files, so any temporary file
 * left behind would show up.
 */
#include "controls/control_printout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/run_unit.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace kdm {
namespace {

// Every range field gets a fixed code. Only GODINA carries trailing blanks, and kLine shows it
// printed like the others.
VEZNATAB controlRow(const char* vob, const char* voi, const char* oo) {
  VEZNATAB v;
  v.VOB = vob;
  v.VOI = voi;
  v.OO = oo;
  v.OBRMJE = ">0";  // the store keeps codes without trailing blanks
  v.GODINA = ">0  ";
  v.DANOD = ">0";
  v.DANDO = ">0";
  v.PLAGOD = ">=0";
  v.PLAMJE = ">=0";
  v.IZNOS7 = ">0";
  v.IZNOS8 = "<=>0";
  v.IZNOS9 = ">=0";
  v.IZNOS10 = "= 0";
  v.IZNOS11 = ">0";
  return v;
}

// The print line holds OO and the eleven range codes but not VOB or VOI, which the listing shows
// as group lines.
const std::string kLine = "11    >0   >0      >0   >0      >=0  >=0     >0   <=>0 >=0  = 0  >0  ";
// VOB, VOI and OO are quoted as two characters. Each range code is quoted and padded to four, so
// ">0" becomes ">0  ", in the order OBRMJE, GODINA, DANOD, DANDO, PLAGOD, PLAMJE, IZNOS7 to
// IZNOS11.
const std::string kExport =
    R"("01","01","11",">0  ",">0  ",">0  ",">0  ",">=0 ",">=0 ",">0  ","<=>0",">=0 ","= 0 ",">0  ")";

TEST(ControlPrintout, PrintAndExportLinesKeepEveryCodeWhole) {
  const VEZNATAB v = controlRow("01", "01", "11");
  EXPECT_EQ(controlPrintLine(v), kLine);
  EXPECT_EQ(kLine.size(), 69u);
  EXPECT_EQ(controlExportLine(v), kExport);
  // Blank fields keep their width too.
  EXPECT_EQ(controlPrintLine(VEZNATAB{}), std::string(69, ' '));
  // On an empty row, the three key codes come out as two blanks each and the first range code as
  // four.
  EXPECT_EQ(controlExportLine(VEZNATAB{}).substr(0, 21), R"("  ","  ","  ","    ")");
}

// Reads the whole file in binary mode, so CR LF pairs are compared as written.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ControlPrintoutRun : ::testing::Test {
  test::EmptyStore s;
  DataStore& store = *s.store;
  CollectingReporter out;
  std::string textsif = store.pathOf("TEXTSIF.TXT");

  void SetUp() override {
    File<VEZNATAB> f(store);
    ASSERT_FALSE(f.open());
    for (auto [vob, voi, oo] :
         {std::tuple{"02", "01", "11"}, {"01", "02", "11"}, {"01", "01", "12"}, {"01", "01", "11"}}) {
      f.rec = controlRow(vob, voi, oo);
      ASSERT_FALSE(f.add());
    }
    // The old contents that a finished run must replace and a failed run must keep.
    std::ofstream(textsif, std::ios::binary) << "old\r\n";
  }
  // Nothing but the store's files and TEXTSIF.TXT: no temporary left behind.
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.dir.path())) {
      std::string n = e.path().filename().string();
      // rfind with position 0 tests whether the name starts with "kdm.".
      if (n.rfind("kdm.", 0) != 0) names.push_back(n);
    }
    return names;
  }
};

// Seven entries: a group for each VOB and VOI pair (01/01, 01/02, 02/01), each followed by its OO
// rows in order. The added rows come out sorted.
TEST_F(ControlPrintoutRun, GroupsByObligorAndPaymentKindAndWritesTheExport) {
  CollectedListing list;
  ASSERT_TRUE(IspisiKontrole(store, list, out));
  EXPECT_TRUE(out.messages.empty());
  EXPECT_EQ(list.head.columns, std::vector<std::string>{"OO     MJES GODI     DanOd DanDo    PlaGod "
                                                        "PlaMje     IV./  IV.8  IV.9  IV.10  IV11"});
  ASSERT_EQ(list.entries.size(), 7u);
  const std::vector<std::pair<bool, std::string>> expected = {
      {true, "VOB 01"}, {false, "11"}, {false, "12"}, {true, "VOB 01"}, {false, "11"}, {true, "VOB 02"}, {false, "11"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.entries[i].isGroup, expected[i].first) << i;
    EXPECT_EQ(list.entries[i].lines[0].substr(0, expected[i].second.size()), expected[i].second) << i;
  }
  // A group entry carries two lines, VOB then VOI. A change of VOI alone starts a new group.
  EXPECT_EQ(list.entries[3].lines, (std::vector<std::string>{"VOB 01", "VOI 02"}));
  EXPECT_EQ(list.entries[1].lines, std::vector<std::string>{kLine});
  EXPECT_GE(list.head.width, 69);

  auto exported = [](const char* vob, const char* voi, const char* oo) {
    return controlExportLine(controlRow(vob, voi, oo)) + "\r\n";
  };
  // The export follows key order VOB, VOI, OO and ends each line with CR LF, whatever order the
  // rows were added in.
  EXPECT_EQ(slurp(textsif), exported("01", "01", "11") + exported("01", "01", "12") + exported("01", "02", "11") +
                                exported("02", "01", "11"));
  EXPECT_EQ(files(), std::vector<std::string>{"TEXTSIF.TXT"});
}

TEST_F(ControlPrintoutRun, CancelledOrRefusedRunLeavesThePreviousText) {
  struct StopAfterOne : CollectedListing {
    bool keepGoing() override { return entries.size() < 2; }  // a group and its first row
  } stopped;
  // Stopping after a group and its first row returns false, leaves TEXTSIF.TXT with its old
  // contents and leaves no temporary file.
  EXPECT_FALSE(IspisiKontrole(store, stopped, out));
  EXPECT_EQ(stopped.entries.size(), 2u);
  EXPECT_EQ(slurp(textsif), "old\r\n");
  EXPECT_EQ(files(), std::vector<std::string>{"TEXTSIF.TXT"});
  EXPECT_TRUE(out.messages.empty());

  // A printout on another connection holds the text: refused before
  // anything is listed.
  std::unique_ptr<DataStore> worker;
  ASSERT_FALSE(DataStore::open(s.dir.path(), false, worker));
  // A RunUnit on a second connection to the same directory holds TEXTSIF. hold, like open, returns
  // false on success.
  RunUnit other(*worker);
  ASSERT_FALSE(other.hold({"TEXTSIF"}));
  CollectedListing list;
  EXPECT_FALSE(IspisiKontrole(store, list, out));
  ASSERT_EQ(out.messages.size(), 1u);
  // The one message starts with "Open TEXTSIF ", and the listing's head was never set.
  EXPECT_EQ(out.messages[0].rfind("Open TEXTSIF ", 0), 0u) << out.messages[0];
  EXPECT_EQ(list.head.title, "");
  EXPECT_EQ(slurp(textsif), "old\r\n");
}

}  // namespace
}  // namespace kdm
