/*
 * Checks the text of the two printed register lists, line by line: the list of obligors, and one
 * obligor's insured rows under its heading. Each test stores records through the helpers, calls
 * PrintPoslodavci or PrintOsiguranici into a CollectedListing, and compares the title, heading,
 * column titles and entry lines with expected strings padded by padRight. Widths are counted in
 * characters, because the names hold letters outside ASCII.
 */
#include "register/register_lists.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "register/register_fixture.h"

namespace kdm {
namespace {

using test::dec;

class RegisterLists : public test::RegisterStore {
 protected:
  // The file calls return false on success, so a failed open or emptying stops the test before any
  // obligor is stored.
  void SetUp() override {
    RegisterStore::SetUp();
    // The delivered store has no obligors; the lists see only these.
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open(OpenMode::Exclusive));
    ASSERT_FALSE(pos.empty());
  }

  // Fills every field the obligor list prints. KONTAKT carries trailing blanks, and the first test
  // expects them dropped before padding.
  TBPOSLOD obligor(std::int16_t number, const char* mb, const char* mb02, const char* jmbg) {
    File<TBPOSLOD> pos(*store);
    EXPECT_FALSE(pos.open());
    pos.rec.REDBROJ = number;
    pos.rec.MB01 = mb;
    pos.rec.MB02 = mb02;
    pos.rec.JMBG = jmbg;
    pos.rec.NAZIV = "Čačak d.o.o. " + std::to_string(number);
    pos.rec.ADRESA = "Ilica 1, Zagreb";
    pos.rec.TELEFON = "01234567";
    pos.rec.EMAIL = "ured@cacak.hr";
    pos.rec.KONTAKT = "Ana Šimić  ";
    pos.rec.VRSTOBVEZNIKA = "01";
    EXPECT_FALSE(pos.add());
    return pos.rec;
  }

  // Stores a March 2005 row for obligor firma. from and to are the period's days, so two rows of
  // one person can split the month. The amounts test two-decimal output: 1234.5 prints as 1234.50,
  // and -50.25 keeps its sign.
  void row(std::int16_t firma, const std::string& jmbg, const char* name, int from, int to) {
    File<TBZAPOSL> rad(*store);
    ASSERT_FALSE(rad.open());
    rad.rec.REDBROJ = firma;
    rad.rec.JMBG = jmbg;
    rad.rec.PREZIME = name;
    rad.rec.OPCINA = "0019";
    rad.rec.VRSOBV = "01";
    rad.rec.VRSTAUPLA = "01";
    rad.rec.CLANDN = "D";
    rad.rec.OSNOVA1 = "11";
    rad.rec.OSNOVA3 = "0";
    rad.rec.OSNOVA4 = "1";
    rad.rec.GODOBRA = 2005;
    rad.rec.MJEOBRA = 3;
    rad.rec.ODDANA = static_cast<std::int16_t>(from);
    rad.rec.DODANA = static_cast<std::int16_t>(to);
    rad.rec.IZNOS7 = dec("1234.5");
    rad.rec.IZNOS8 = dec("1000");
    rad.rec.IZNOS9 = dec("150");
    rad.rec.IZNOS10 = dec("-50.25");
    ASSERT_FALSE(rad.add());
  }
};

std::string pad(const std::string& s, std::size_t n) { return padRight(s, n); }

// The obligors are added as 12, 3, 7 and must print as 3, 7, 12. The number is right-aligned in
// three places. The identity part takes 13 characters, either as MB, a blank and the second part
// (8+1+4) or as the 13-digit MBG. So "Rbr " plus 13 plus a blank gives the 18 characters before
// the name heading.
TEST_F(RegisterLists, ObligorsInNumberOrderWithTheirIdentityNumbers) {
  obligor(12, "", "", "0000000000000");  // the all-zeros MBG is printed as it is
  obligor(3, test::kMb1, "0001", "");    // no MBG: MB, a blank, the second part
  obligor(7, test::kMb8, "0002", test::kMbg);
  CollectedListing list;
  ASSERT_TRUE(PrintPoslodavci(*store, list, out));
  EXPECT_TRUE(out.messages.empty());
  EXPECT_EQ(list.head.title, "POPIS POSLODAVACA");
  ASSERT_EQ(list.head.columns.size(), 1u);
  EXPECT_EQ(list.head.columns[0], "Rbr MB/MBG        " + pad("Naziv poslodavca", 50));

  ASSERT_EQ(list.entries.size(), 3u);
  const std::string address = "    " + pad("Ilica 1, Zagreb", 50) + " 01234567  ";
  const std::string contact = "    " + pad("ured@cacak.hr", 30) + " " + pad("Ana Šimić", 50);
  EXPECT_EQ(list.entries[0].lines,
            (std::vector<std::string>{"  3 12345679 0001 " + pad("Čačak d.o.o. 3", 50), address, contact}));
  EXPECT_EQ(list.entries[1].lines[0], "  7 " + std::string(test::kMbg) + " " + pad("Čačak d.o.o. 7", 50));
  EXPECT_EQ(list.entries[2].lines[0], " 12 0000000000000 " + pad("Čačak d.o.o. 12", 50));
  // charCount rather than size(), because Č and Š take more than one byte.
  for (const std::string& line : list.lines()) EXPECT_LE(charCount(line), std::size_t(list.head.width));
}

// Obligor 8's row must not appear. kMbg2's row is added first yet comes last.
TEST_F(RegisterLists, RowsOfOneObligorUnderItsHeading) {
  obligor(7, test::kMb1, "0001", "");
  obligor(8, test::kMb3, "0000", "");
  row(8, test::kMbg, "Tuđi Radnik", 1, 31);
  row(7, test::kMbg2, "Zadnji Po Jmbg", 1, 31);
  row(7, test::kMbg, "Horvat Ivan", 16, 31);  // the same person: by the last day
  row(7, test::kMbg, "Horvat Ivan", 1, 15);
  GLO.Firma = 7;
  CollectedListing list;
  ASSERT_TRUE(PrintOsiguranici(GLO, *store, list, out));
  EXPECT_TRUE(out.messages.empty());
  EXPECT_EQ(list.head.title, "O S I G U R A N I C I");
  EXPECT_EQ(list.head.heading, (std::vector<std::string>{"Čačak d.o.o. 7", "Ilica 1, Zagreb",
                                                         "12345679 0001,  tel:  01234567", "Ana Šimić ured@cacak.hr"}));
  ASSERT_EQ(list.head.columns.size(), 1u);
  const std::string& columns = list.head.columns[0];
  // Each amount fills twelve characters, right-aligned: "     1234.50" is five blanks and seven
  // characters.
  const std::string first = pad(test::kMbg, 13) + " " + pad("Horvat Ivan", 36) + " 0019   D 11 0 1    " +
                            "01.03.2005. - 15.03.2005.     1234.50     1000.00 "
                            "     150.00      -50.25";
  ASSERT_EQ(list.lines().size(), 3u);
  EXPECT_EQ(list.lines()[0], first);
  // The byte offset found in first also holds for the second line, since everything before the
  // period is the same. 25 is the length of "dd.mm.yyyy. - dd.mm.yyyy.".
  EXPECT_EQ(list.lines()[1].substr(first.find("01.03"), 25), "16.03.2005. - 31.03.2005.");
  EXPECT_EQ(list.lines()[2].substr(0, 13), test::kMbg2);
  // Each heading stands over its column: texts from their start, amounts
  // ending where the amounts end.
  auto at = [](const std::string& line, const char* text) { return charCount(line.substr(0, line.find(text))); };
  EXPECT_EQ(at(columns, "Općina"), at(first, "0019"));
  EXPECT_EQ(at(columns, "Razdoblje od - do"), at(first, "01.03.2005."));
  EXPECT_EQ(at(columns, "II. stup") + 8, charCount(first));
  EXPECT_EQ(charCount(columns), charCount(first));
  EXPECT_EQ(list.head.width, static_cast<int>(charCount(first)));
}

// An obligor without rows still gets its four heading lines. A missing number makes the call fail
// and reports the number padded to three digits (9 as 009). The head is then never filled.
TEST_F(RegisterLists, ObligorWithoutRowsAndMissingObligor) {
  obligor(7, test::kMb1, "0001", "");
  GLO.Firma = 7;
  CollectedListing empty;
  ASSERT_TRUE(PrintOsiguranici(GLO, *store, empty, out));
  EXPECT_EQ(empty.head.heading.size(), 4u);
  EXPECT_TRUE(empty.entries.empty());

  GLO.Firma = 9;
  CollectedListing none;
  EXPECT_FALSE(PrintOsiguranici(GLO, *store, none, out));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Ne postoji poslodavac pod rednim brojem 009"});
  EXPECT_EQ(none.head.title, "");
}

}  // namespace
}  // namespace kdm
