/*
 * Joins the one-form submission files listed for several obligors into one collective file, and
 * checks what the join delivers and marks. Each test forms obligors through formObligor, which
 * adds page A, writes the file with SubmissionWriter, copies it under the obligor's own name and
 * lists it with addToCollectiveList. formCollectiveFile then reads that list, writes TBVALTA.TXT,
 * copies it to VALTA.RM0 and stores the file's control number in the KONZNAK of every listed form.
 * GLO carries the send date in and Status and ImeDatoteke out, and marks() reads KONZNAK back so a
 * test can see which forms a run marked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/hash.h"
#include "submission/collective.h"
#include "submission/submission_file.h"
#include "temp_dir.h"

namespace kdm {
namespace {

// Every formed page A starts with this KONZNAK, so a form still holding it after a run was not
// marked by that run.
const char* kPlaceholder = "1234567890-1234567890-1234567890-1234567890";

// Reads the file in binary mode, so CRLF pairs and code-page bytes reach the comparisons
// unchanged.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The data directory of a bookkeeping service that delivers the forms of
// several obligors in one collective file.
class SubmissionCollective : public testing::Test {
 protected:
  test::EmptyStore s;
  // Carries the send date into formCollectiveFile and gets back Status (2 after a delivery, 1
  // after a failure, as the tests check) and ImeDatoteke, the path that was delivered.
  Globals GLO;
  CollectingReporter out;

  DataStore& store() { return *s.store; }
  // VALTA.RM0 in the data directory, where the collective file lands while APLPARAM's IZLAZDIR is
  // blank.
  std::string rm0() { return store().pathOf("VALTA.RM0"); }

  // Stores the authorised person as APLPARAM record 1, whose MB and MBG the collective header and
  // trailer must carry; the send date 2 April 2005 appears in the trailer as 02042005.
  void SetUp() override {
    File<APLPARAM> apl(store());
    ASSERT_FALSE(apl.open());
    apl.rec.RB = 1;
    apl.rec.MB01 = "12345678";
    apl.rec.MB02 = "0001";
    apl.rec.JMBG = "0101965330012";
    apl.rec.NAZIV = "Knjigovodstveni servis";
    ASSERT_FALSE(apl.insert());
    GLO.DatSlanja = *Date::fromYmd(2005, 4, 2);
  }

  // Obligor nr gets MB01 "1111111" followed by nr, e.g. 11111112 for obligor 2, so the listed
  // entries differ in MB.
  static TBPOSLOD obligor(std::int16_t nr) {
    TBPOSLOD pos;
    pos.REDBROJ = nr;
    pos.MB01 = "1111111" + std::to_string(nr);
    pos.MB02 = "0000";
    pos.JMBG = "0000000000000";
    pos.NAZIV = "Obveznik " + std::to_string(nr);
    return pos;
  }

  // Forms obligor `nr`'s one-form file as its window would (page A, its
  // submission file under its own name) and lists it.
  std::string formObligor(std::int16_t nr, SignStyle sign, int rows, bool emptyList) {
    // The identifier is "00", nr, then "5001", e.g. 0025001 for obligor 2, and KONVEZA appends
    // "01", giving the key 002500101 that the tests look forms up by; BROJOSIG matches the number
    // of insured rows written below.
    TBOBRAZA a;
    a.IDENTIFIKATOR = "00" + std::to_string(nr) + "5001";
    a.VRSUPLA = "01";
    a.KONVEZA = a.IDENTIFIKATOR + "01";
    a.MB01 = obligor(nr).MB01;
    a.MB02 = "0000";
    a.JMBG = "0000000000000";
    a.NAZIV = obligor(nr).NAZIV;
    a.KONZNAK = kPlaceholder;
    a.BROJOSIG = rows;
    File<TBOBRAZA> f(store());
    EXPECT_FALSE(f.open());
    f.rec = a;
    EXPECT_FALSE(f.add());

    // Forming must raise no message; a separate reporter keeps these out of the fixture's out,
    // which the tests compare after the join.
    CollectingReporter quiet;
    SubmissionWriter w(store(), quiet, sign);
    EXPECT_TRUE(w.begin());
    File<APLPARAM> apl(store());
    apl.open();
    apl.rec.RB = 1;
    // Re-reads APLPARAM record 1 by its key so that the one-form header carries the stored
    // authorised person.
    apl.get("KEYRB");
    w.writeHeader(apl.rec, GLO.DatSlanja);
    w.writeForm(a);
    for (int i = 0; i < rows; ++i) {
      TBOSIGUR r;
      // Row i gets amount 100*(i+1), so the first row of every obligor carries 100, which the sign
      // checks read from offset 59.
      r.JMBG = "01019703300" + std::to_string(10 + i);
      r.PREZIME = "Radnik " + std::to_string(i);
      r.IZNOS7 = Decimal::fromInt(100 * (i + 1));
      w.writeInsured(r);
    }
    w.writeFormTrailer(a, GLO.DatSlanja);
    w.writeFileTrailer(apl.rec, GLO.DatSlanja);
    EXPECT_TRUE(w.finish());
    // The writer's file is rewritten by each forming, so each obligor's file is copied under its
    // own name before the next one is formed; that copy is what gets listed.
    std::string copy = store().pathOf("F00" + std::to_string(nr) + "5001.TXT");
    std::filesystem::copy_file(w.path(), copy, std::filesystem::copy_options::overwrite_existing);
    // emptyList true starts a new list, so the first obligor of a test drops whatever an earlier
    // list held.
    EXPECT_TRUE(addToCollectiveList(store(), quiet, emptyList, obligor(nr), a.KONVEZA, copy));
    EXPECT_TRUE(quiet.messages.empty());
    return copy;
  }

  // Returns KONZNAK of every form in KEYIDENTIKATOR order, which is obligor 1, 2, 3 as formed
  // here.
  std::vector<std::string> marks() {
    File<TBOBRAZA> a(store());
    EXPECT_FALSE(a.open());
    a.setStart("KEYIDENTIKATOR");
    std::vector<std::string> out;
    while (!a.next()) out.push_back(a.rec.KONZNAK);
    return out;
  }

  // Splits a file into 250-character records, each of which must be followed by CRLF, 252 bytes in
  // all; a trailing partial record is left out and fails the size check.
  std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::string bytes = slurp(path);
    for (std::size_t at = 0; at + 252 <= bytes.size(); at += 252) {
      EXPECT_EQ(bytes.substr(at + 250, 2), "\r\n");
      out.push_back(bytes.substr(at, 250));
    }
    EXPECT_EQ(bytes.size() % 252, 0u);
    return out;
  }
};

TEST_F(SubmissionCollective, JoinsTheListedFilesUnderOneControlNumber) {
  std::string f1 = formObligor(1, SignStyle::Zero, 2, true);
  std::string f2 = formObligor(2, SignStyle::Plus, 3, false);
  std::string f3 = formObligor(3, SignStyle::Zero, 1, false);
  formCollectiveFile(GLO, store(), out);
  EXPECT_EQ(out.messages, std::vector<std::string>{});
  EXPECT_EQ(GLO.Status, 2);
  EXPECT_EQ(GLO.ImeDatoteke, rm0());

  // The type is each record's last character: one header 0, then per obligor a form record 3, one
  // 5 per insured row (2, 3 and 1 here) and a form trailer 7, then one file trailer 9.
  auto joined = lines(rm0());
  std::string types;
  for (auto& l : joined) types += l.back();
  EXPECT_EQ(types, "0" "3557" "35557" "357" "9");
  // Every record of the listed files but their headers and trailers, unchanged.
  std::vector<std::string> expected;
  // Drops only each file's own header and file trailer, so the expected middle is 3557, 35557 and
  // 357 exactly as the single files hold them.
  for (const std::string& f : {f1, f2, f3}) {
    auto own = lines(f);
    expected.insert(expected.end(), own.begin() + 1, own.end() - 1);
  }
  EXPECT_EQ(std::vector<std::string>(joined.begin() + 1, joined.end() - 1), expected);
  EXPECT_EQ(joined[2].substr(59, 15), "000000000010000");  // form creation's sign kept
  EXPECT_EQ(joined[6].substr(59, 15), "+00000000010000");  // take-over's sign kept
  EXPECT_EQ(joined[0].substr(0, 25), "123456780001" "0101965330012");  // both MB and MBG
  // The collective trailer counts forms, not records: three listed forms give 000003.
  SubmissionLine trailer(joined.back());
  EXPECT_EQ(trailer.field("KD9MBOO") + trailer.field("KD9MBGO"), "123456780001" "0101965330012");
  EXPECT_EQ(trailer.field("KD9DTMN"), "02042005");
  EXPECT_EQ(trailer.field("KD9BROJ"), "000003");

  // The number is computed from the delivered VALTA.RM0, and all three forms carry that same
  // value.
  std::string number = controlNumber(*doSHAOnFile(rm0()));
  EXPECT_EQ(marks(), std::vector<std::string>(3, number));
  // The work file and the delivered copy match byte for byte.
  EXPECT_EQ(slurp(rm0()), slurp(store().pathOf("TBVALTA.TXT")));

  // The list stays: joining it again gives the same file.
  formCollectiveFile(GLO, store(), out);
  EXPECT_EQ(GLO.Status, 2);
  // Same list, same files and same send date give the same bytes, and therefore the same number.
  EXPECT_EQ(controlNumber(*doSHAOnFile(rm0())), number);
}

TEST_F(SubmissionCollective, AListedFileThatCannotBeReadStopsBeforeAnythingIsDelivered) {
  formObligor(1, SignStyle::Zero, 2, true);
  std::string f2 = formObligor(2, SignStyle::Zero, 2, false);
  // A VALTA.RM0 from an earlier run; a failing run must leave it exactly as it was.
  std::ofstream(rm0(), std::ios::binary) << "the previous collective file\r\n";

  std::filesystem::remove(f2);
  // Obligor 1's file is still readable, yet the run stops on f2, so nothing is copied and nothing
  // is marked.
  formCollectiveFile(GLO, store(), out);
  EXPECT_EQ(out.messages, std::vector<std::string>{"Greška, file: " + f2 + " Error=Datoteka nije pronađena: " + f2});
  EXPECT_EQ(GLO.Status, 1);
  EXPECT_EQ(slurp(rm0()), "the previous collective file\r\n");
  EXPECT_EQ(marks(), std::vector<std::string>(2, kPlaceholder));

  // A directory in its place is no better.
  std::filesystem::create_directory(f2);
  out.messages.clear();
  // Set here so that the test can see a failing run leaves ImeDatoteke alone.
  GLO.ImeDatoteke = "unchanged";
  formCollectiveFile(GLO, store(), out);
  EXPECT_EQ(out.messages,
            std::vector<std::string>{"Greška, file: " + f2 + " Error=" + f2 + " je mapa, a ne obična datoteka"});
  EXPECT_EQ(GLO.Status, 1);
  EXPECT_EQ(GLO.ImeDatoteke, "unchanged");
  EXPECT_EQ(slurp(rm0()), "the previous collective file\r\n");
  EXPECT_EQ(marks(), std::vector<std::string>(2, kPlaceholder));
}

TEST_F(SubmissionCollective, AnEmptyListDeliversNothing) {
  // With nothing listed there is no file to hash: the run reports the message below and writes no
  // VALTA.RM0.
  formCollectiveFile(GLO, store(), out);
  EXPECT_EQ(out.messages, std::vector<std::string>{"Greška pri kreiranju jedinstvenog HASH broja"});
  EXPECT_EQ(GLO.Status, 1);
  EXPECT_FALSE(std::filesystem::exists(rm0()));
}

TEST_F(SubmissionCollective, AMissingFormStopsTheRunBeforeAnythingIsDeliveredOrMarked) {
  formObligor(1, SignStyle::Zero, 1, true);
  formObligor(2, SignStyle::Zero, 1, false);
  formObligor(3, SignStyle::Zero, 1, false);
  // Erases obligor 2's page A after it was listed, so the list names a form the store no longer
  // has.
  File<TBOBRAZA> a(store());
  ASSERT_FALSE(a.open());
  a.rec.KONVEZA = "0025001" "01";
  ASSERT_FALSE(a.get("KEYIDENTIKATOR"));
  ASSERT_FALSE(a.erase());

  formCollectiveFile(GLO, store(), out);
  // The message names the key of the missing form, 002500101, and obligor 1's form, listed before
  // it, keeps its old mark as well.
  EXPECT_EQ(out.messages, std::vector<std::string>{"Greška pri ažuriranju HASH broja (1) Ident=002500101"});
  EXPECT_EQ(GLO.Status, 1);
  EXPECT_FALSE(std::filesystem::exists(rm0()));
  EXPECT_EQ(marks(), (std::vector<std::string>{kPlaceholder, kPlaceholder}));
}

TEST_F(SubmissionCollective, WritesIntoTheOutputDirectoryOrFailsWithoutMarking) {
  formObligor(1, SignStyle::Zero, 1, true);
  // IZLAZDIR ends in a slash, and VALTA.RM0 is appended to it as it stands, as the expected paths
  // show.
  std::string outDir = s.dir.file("izlaz") + "/";
  {
    File<APLPARAM> apl(store());
    ASSERT_FALSE(apl.open());
    apl.rec.RB = 1;
    ASSERT_FALSE(apl.get("KEYRB"));
    apl.rec.IZLAZDIR = outDir;
    ASSERT_FALSE(apl.put());
  }
  // The output directory does not exist yet: nothing is delivered.
  formCollectiveFile(GLO, store(), out);
  ASSERT_EQ(out.messages.size(), 1u);
  // The message starts with the work file and the destination; the rest is the filesystem's own
  // error text, so only the prefix is compared.
  EXPECT_EQ(out.messages[0].rfind("Greška, file: " + store().pathOf("TBVALTA.TXT") + " " + outDir + "VALTA.RM0 Error=", 0), 0u)
      << out.messages[0];
  EXPECT_EQ(GLO.Status, 1);
  // The copy from TBVALTA.TXT failed, so the form keeps its old mark.
  EXPECT_EQ(marks(), std::vector<std::string>{kPlaceholder});

  std::filesystem::create_directory(outDir);
  out.messages.clear();
  formCollectiveFile(GLO, store(), out);
  EXPECT_EQ(out.messages, std::vector<std::string>{});
  EXPECT_EQ(GLO.Status, 2);
  EXPECT_EQ(GLO.ImeDatoteke, outDir + "VALTA.RM0");
  // The mark is the control number of the file in the output directory, and the data directory
  // gets no VALTA.RM0.
  EXPECT_EQ(marks(), std::vector<std::string>{controlNumber(*doSHAOnFile(GLO.ImeDatoteke))});
  EXPECT_FALSE(std::filesystem::exists(rm0()));
}

TEST_F(SubmissionCollective, TheWorkFileThatCannotBeWrittenFailsTheRun) {
  formObligor(1, SignStyle::Zero, 1, true);
  std::filesystem::remove(store().pathOf("TBVALTA.TXT"));
  // A directory where TBVALTA.TXT belongs makes the work file impossible to open.
  std::filesystem::create_directory(store().pathOf("TBVALTA.TXT"));
  formCollectiveFile(GLO, store(), out);
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].rfind("Greška. Open TBVALTA.TXT ", 0), 0u) << out.messages[0];
  EXPECT_EQ(GLO.Status, 1);
  EXPECT_FALSE(std::filesystem::exists(rm0()));
  EXPECT_EQ(marks(), std::vector<std::string>{kPlaceholder});
}

TEST_F(SubmissionCollective, RecordingObligorsInTheList) {
  auto listed = [&] {
    File<TBTMPDAT> t(store());
    EXPECT_FALSE(t.open());
    // Clears the key so next() walks the list without key order; the entries are then compared in
    // the order they were added.
    t.raw().set(static_cast<const KeyDef*>(nullptr));
    std::vector<std::string> out;
    while (!t.next()) out.push_back(t.rec.IDENTIFIKATOR + "|" + t.rec.MB01 + "|" + t.rec.IMEFILE);
    return out;
  };
  TBPOSLOD pos = obligor(1);
  pos.MB01 = "1234567";  // shorter than its field: the MB02 part stays in place
  // Trailing blanks of the path are not kept, so the entry reads /d/F0015007.TXT.
  ASSERT_TRUE(addToCollectiveList(store(), out, true, pos, "001507 01", "/d/F0015007.TXT  "));
  ASSERT_TRUE(addToCollectiveList(store(), out, false, obligor(2), "0025001" "01", "/d/F0025001.TXT"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"001507 01|1234567 0000|/d/F0015007.TXT",
                                                "002500101|111111120000|/d/F0025001.TXT"}));

  // The same form twice is refused by the unique key, and stays listed.
  EXPECT_TRUE(addToCollectiveList(store(), out, false, obligor(2), "0025001" "01", "/d/F0025001.TXT"));
  // The duplicate still returns true, but leaves one message from the failed add that carries more
  // than its prefix.
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].rfind("Greška. Add TBTMPDAT ", 0), 0u);
  EXPECT_GT(out.messages[0].size(), std::string("Greška. Add TBTMPDAT ").size());

  // A path longer than the list keeps is refused, not stored cut.
  out.messages.clear();
  // One slash, 60 letters and /F0035001.TXT make 74 characters.
  std::string longPath = "/" + std::string(60, 'd') + "/F0035001.TXT";
  EXPECT_FALSE(addToCollectiveList(store(), out, false, obligor(3), "0035001" "01", longPath));
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].rfind("Greška. Add TBTMPDAT ", 0), 0u);

  // A new list: only the new entry remains.
  ASSERT_TRUE(addToCollectiveList(store(), out, true, obligor(3), "0035001" "01", "/d/F0035001.TXT"));
  EXPECT_EQ(listed(), std::vector<std::string>{"003500101|111111130000|/d/F0035001.TXT"});

  // A list another window holds cannot be emptied, and is not added to.
  out.messages.clear();
  // Holding TBTMPDAT open here makes addToCollectiveList fail when it tries to open the list to
  // empty it.
  File<TBTMPDAT> browse(store());
  ASSERT_FALSE(browse.open());
  EXPECT_FALSE(addToCollectiveList(store(), out, true, obligor(4), "0045001" "01", "/d/F0045001.TXT"));
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].rfind("Greška. Open TBTMPDAT ", 0), 0u);
  EXPECT_EQ(listed(), std::vector<std::string>{"003500101|111111130000|/d/F0035001.TXT"});
}

}  // namespace
}  // namespace kdm
