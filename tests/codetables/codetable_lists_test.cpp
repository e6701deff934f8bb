/*
 * Checks the printed code-table lists. Records are added through File, a Print function fills a
 * CollectedListing with its head (title, column headings, width) and its entries, and each test
 * compares the text line by line. The fixture gives each test an empty store, a reporter that
 * collects messages and a listing. One test opens a seeded data directory instead, and there a
 * listing whose keepGoing turns false shows how a cancelled print ends. The last test maps table
 * labels and order names to CodeList values.
 */
#include "codetables/codetable_lists.h"

#include <gtest/gtest.h>

#include "data/records.h"
#include "data/seed.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace kdm {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }
std::string pad(const std::string& s, std::size_t n) { return padRight(s, n); }

struct CodeTableLists : ::testing::Test {
  test::EmptyStore s;
  DataStore& store = *s.store;
  CollectingReporter out;
  CollectedListing list;

  // Adds one TBOPCINE record with the given fields. An ASSERT failing inside this void helper
  // returns only from the helper, not from the calling test.
  void municipality(std::int16_t number, const char* code, const char* city, const char* name) {
    File<TBOPCINE> f(store);
    ASSERT_FALSE(f.open());
    f.rec.REDBROJ = number;
    f.rec.SIFRA = code;
    f.rec.GRAD = city;
    f.rec.NAZIV = name;
    ASSERT_FALSE(f.add());
  }
  // The first field of every record line, in the order printed.
  static std::vector<std::string> numbers(const CollectedListing& l) {
    std::vector<std::string> n;
    // The first three characters of each line are the right-aligned REDBROJ, so number 3 reads "
    // 3".
    for (const std::string& line : l.lines()) n.push_back(line.substr(0, 3));
    return n;
  }
};

// The two rates differ only in CLANDN and DRUGISTUP1. The "D" row prints first although "N" was
// added first. Decimals print with two places and a comma, so "15" becomes "15,00".
TEST_F(CodeTableLists, RatesPrintTheMembershipAfterTheFourCodes) {
  File<TBSTOPE> f(store);
  ASSERT_FALSE(f.open());
  auto add = [&](const char* member, const char* second) {
    f.rec.VRSTOBRACUNA = "01";
    f.rec.VRSTAOBVEZNIKA = "01";
    f.rec.OSNOVOBRA = "11";
    f.rec.STAZ = "0";
    f.rec.CLANDN = member;
    f.rec.PRVISTUP1 = dec("15");
    f.rec.PRVISTUP2 = dec("0");
    f.rec.DRUGISTUP1 = dec(second);
    f.rec.DRUGISTUP2 = dec("0");
    ASSERT_FALSE(f.add());
  };
  add("N", "0");
  add("D", "5");
  ASSERT_TRUE(PrintObracunskiKoeficijenti(store, list, out));
  EXPECT_EQ(list.head.title, "OBRAČUNSKI KEFICIJENTI");
  EXPECT_EQ(list.head.columns, std::vector<std::string>{"VU VO OO B ČLAN  MO I. STUP   MO II. STUP"});
  EXPECT_EQ(list.lines(), (std::vector<std::string>{"01 01 11 0 D     15,00  0,00   5,00  0,00",
                                                    "01 01 11 0 N     15,00  0,00   0,00  0,00"}));
  // 41 is the length of each record line: the four codes and CLANDN take 12 characters, then 5
  // blanks, then the four amounts with their separating blanks.
  EXPECT_EQ(list.head.width, 41);
}

TEST_F(CodeTableLists, MunicipalitiesByNumberInTheirFileOrderAndByName) {
  // Added in REDBROJ order 3, 1, 2, so each of the three prints shows a different order.
  municipality(3, "0019", "D", "Zagreb");
  municipality(1, "0027", "N", "Čazma");
  municipality(2, "0035", "N", "Bjelovar");
  ASSERT_TRUE(PrintOpcine1(store, list, out));
  EXPECT_EQ(list.head.title, "ŠIFARNIK - OPĆINE I GRADOVI");
  EXPECT_EQ(list.head.columns, std::vector<std::string>{"Rbr Oznaka Grad Naziv općine ili grada"});
  EXPECT_EQ(numbers(list), (std::vector<std::string>{"  1", "  2", "  3"}));
  // NAZIV is padded to 40 characters. The code starts at column 4 and GRAD at column 11.
  EXPECT_EQ(list.lines()[2], "  3 0019   D    " + pad("Zagreb", 40));

  CollectedListing byFile, byName;
  ASSERT_TRUE(PrintOpcine2(store, byFile, out));
  // PrintOpcine2 follows the order the records were added: 3, 1, 2.
  EXPECT_EQ(numbers(byFile), (std::vector<std::string>{"  3", "  1", "  2"}));
  ASSERT_TRUE(PrintOpcine3(store, byName, out));
  EXPECT_EQ(numbers(byName), (std::vector<std::string>{"  2", "  1", "  3"}));  // Č after C
  EXPECT_TRUE(out.messages.empty());
}

TEST_F(CodeTableLists, LongDescriptionsWrapBetweenWords) {
  File<TBVRSUPL> f(store);
  ASSERT_FALSE(f.open());
  std::string words;
  // Builds "obracun-a obracun-b … obracun-l". Each word is nine characters and the words are
  // joined by single blanks.
  for (int i = 0; i < 12; ++i) words += (i ? " " : "") + std::string("obracun-") + char('a' + i);
  f.rec.SIFRA = "02";
  f.rec.OPIS = words;  // 12 words of 9 characters: 7 fit a line of 70
  ASSERT_FALSE(f.add());
  f.rec.SIFRA = "01";
  f.rec.OPIS = "";
  ASSERT_FALSE(f.add());
  f.rec.SIFRA = "03";
  f.rec.OPIS = std::string(75, 'x');  // a word longer than a line is cut
  ASSERT_FALSE(f.add());
  ASSERT_TRUE(PrintVrsteUplata(store, list, out));
  EXPECT_EQ(list.head.columns, std::vector<std::string>{"Oznaka " + pad("Vrsta obračuna/ispravka", 70)});
  ASSERT_EQ(list.entries.size(), 3u);
  // An empty OPIS still gives one line of 70 blanks. The "01" entry comes first although it was
  // added second, so entries follow SIFRA.
  EXPECT_EQ(list.entries[0].lines, std::vector<std::string>{"01     " + std::string(70, ' ')});
  // Seven words with their six blanks take 7*9+6 = 69 = 7*10-1 characters, and an eighth word
  // would need 79 > 70. The break falls there, and the second line starts at offset 70, past the
  // blank at the break. The remaining five words take 49 characters.
  EXPECT_EQ(list.entries[1].lines, (std::vector<std::string>{"02     " + pad(words.substr(0, 7 * 10 - 1), 70),
                                                             "       " + pad(words.substr(7 * 10), 70)}));
  // Of the 75 x's, the first 70 fill the first line and the remaining 5 go on the continuation
  // line under the blank code column.
  EXPECT_EQ(list.entries[2].lines,
            (std::vector<std::string>{"03     " + std::string(70, 'x'), "       " + pad("xxxxx", 70)}));
  // 77 = 7 for "Oznaka " plus the 70-character description column.
  EXPECT_EQ(list.head.width, 77);
}

// On the empty store, each list prints its head and no entries. Headings are compared after
// trimRight because a heading is padded to its column width, as the VrsteUplata heading is padded
// to 70.
TEST_F(CodeTableLists, EveryListByItsNameWithItsTitleAndHeadings) {
  struct Case {
    CodeList which;
    const char* title;
    const char* columns;
  } cases[] = {
      {CodeList::VrsteObveznika, "ŠIFARNIK - VRSTE OBVEZNIKA", "Oznaka Vrsta obveznika - poslodavca"},
      {CodeList::VrsteUplata, "ŠIFARNIK - VRSTE OBRAČUNA ISPRAVKA", "Oznaka Vrsta obračuna/ispravka"},
      {CodeList::OsnovOsiguranja, "ŠIFARNIK - OSNOV OSIGURANJA", "Šifra Osnov osiguranja"},
      {CodeList::Staza, "ŠIFARNIK - STAŽ S UVEĆANIM TRAJANJEM", "Oznaka Vrsta staža s uvećanim trajanje"},
      {CodeList::ObracunskiKoeficijenti, "OBRAČUNSKI KEFICIJENTI", "VU VO OO B ČLAN  MO I. STUP   MO II. STUP"},
      {CodeList::Opcine2, "ŠIFARNIK - OPĆINE I GRADOVI", "Rbr Oznaka Grad Naziv općine ili grada"},
  };
  for (const Case& c : cases) {
    CollectedListing l;
    EXPECT_TRUE(printCodeList(c.which, store, l, out)) << c.title;
    EXPECT_EQ(l.head.title, c.title);
    ASSERT_EQ(l.head.columns.size(), 1u);
    EXPECT_EQ(std::string(trimRight(l.head.columns[0])), c.columns);
    EXPECT_TRUE(l.entries.empty());
  }
}

// The delivered TBOPCINE table prints as one entry per record. PrintOpcine3 with a listing that
// stops at two entries returns false, holds exactly two entries and reports no message.
TEST_F(CodeTableLists, DeliveredTablesPrintWholeAndCancelStops) {
  test::TempDir dir;
  InitResult r;
  ASSERT_FALSE(initDataDirectory(dir.path(), r));
  std::unique_ptr<DataStore> seeded;
  ASSERT_FALSE(DataStore::open(dir.path(), false, seeded));
  File<TBOPCINE> opc(*seeded);
  ASSERT_FALSE(opc.open());
  ASSERT_TRUE(PrintOpcine1(*seeded, list, out));
  EXPECT_EQ(static_cast<std::int64_t>(list.entries.size()), opc.count());

  struct StopAfterTwo : CollectedListing {
    bool keepGoing() override { return entries.size() < 2; }
  } stopped;
  EXPECT_FALSE(PrintOpcine3(*seeded, stopped, out));
  EXPECT_EQ(stopped.entries.size(), 2u);
  EXPECT_TRUE(out.messages.empty());
}

// Table labels and order names match in any letter case ("tbvrsupl", "FILE"). For TBOPCINE, an
// empty order and "number" both give Opcine1. Other tables take an empty order and, as TBOSNOBR
// shows, "number". Unknown tables and combinations such as "code" on TBOPCINE or "name" on TBSTOPE
// give nullopt.
TEST(CodeListFor, TableLabelsAndOrders) {
  struct Case {
    const char* table;
    const char* order;
    std::optional<CodeList> list;
  } cases[] = {
      {"TBVRSOBV", "", CodeList::VrsteObveznika},
      {"tbvrsupl", "", CodeList::VrsteUplata},
      {"TBOSNOBR", "number", CodeList::OsnovOsiguranja},
      {"TBOZNSTA", "", CodeList::Staza},
      {"TbStope", "", CodeList::ObracunskiKoeficijenti},
      {"TBOPCINE", "", CodeList::Opcine1},
      {"TBOPCINE", "number", CodeList::Opcine1},
      {"tbopcine", "FILE", CodeList::Opcine2},
      {"TBOPCINE", "name", CodeList::Opcine3},
      {"TBOPCINE", "code", std::nullopt},
      {"TBSTOPE", "name", std::nullopt},
      {"TBPOSLOD", "", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(codeListFor(c.table, c.order), c.list) << c.table << " " << c.order;
}

}  // namespace
}  // namespace kdm
