/*
 * Checks the printouts of a formed submission. `pageAPrint` turns a `TBOBRAZA` record into the
 * strings for page A's boxes. It formats amounts with dot thousands and a decimal comma, blanks
 * all-zero numbers, and shows either the page count or the control number split into four groups.
 * `Astrana01` prints the current form through a callback, and `Astrana01VisePuta` prints every
 * form on the `TBTMPDAT` list. `preparePageB` fills `TBOSIGU1` with the form's rows padded by
 * filler rows to whole sheets of twelve. `readPageB` reads those rows back numbered and split into
 * sheets, and `printPageB` is refused while another run unit holds that file.
 */
#include "forms/form_printout.h"

#include <gtest/gtest.h>

#include "data/run_unit.h"
#include "forms/form_print_fixture.h"

namespace kdm {
namespace {

using test::FormPrintStore;

TEST(PageAPrint, EveryValueFillsItsBoxes) {
  TBOBRAZA a = FormPrintStore::pageA("0015001");
  // `true` asks for the control number, which then takes the box of the page count.
  PageAPrint p = pageAPrint(a, true);
  EXPECT_EQ(p.identifier, "5001");
  EXPECT_EQ(p.month + p.year + p.type, "05200501");
  EXPECT_EQ(p.persons, "00001");
  EXPECT_EQ(p.pages, "     ");  // the control number takes the place of the page count
  // Amounts are right-aligned in 12 characters with dots grouping thousands and a comma before the
  // decimals.
  EXPECT_EQ(p.amounts[0], "1.234.567,89");
  EXPECT_EQ(p.amounts[1], "        0,00");
  // MB02 "0000" and an all-zero MBG print as blanks; a non-zero MB01 stays as it is.
  EXPECT_EQ(p.mb01 + "|" + p.mb02 + "|" + p.mbg, "12345679|    |             ");
  EXPECT_EQ(p.payYear + "." + p.payMonth, "2005.06");
  // The dashes of the stored control number are dropped, leaving four groups of ten characters.
  EXPECT_EQ(p.control[0] + p.control[1] + p.control[2] + p.control[3], "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");

  PageAPrint without = pageAPrint(a, false);
  EXPECT_EQ(without.pages, "00001");
  for (const std::string& group : without.control) EXPECT_EQ(group, std::string(10, ' '));

  // A sequence that leaves a zero in the fourth character fills the first
  // three boxes; a person's MBG stands, a company's zeros stay empty.
  a.IDENTIFIKATOR = "0010007";
  a.JMBG = "0101990330000";
  a.MB01 = "00000000";
  a.MB02 = "0001";
  a.GODPLA = "0000";
  a.MJEPLA = "00";
  p = pageAPrint(a, true);
  // Sequence 007 gives the suffix "007 ": three characters and a blank.
  EXPECT_EQ(p.identifier, "007 ");
  EXPECT_EQ(p.mb01 + "|" + p.mb02 + "|" + p.mbg, "        |0001|0101990330000");
  // A payment year and month of zeros print as six blanks.
  EXPECT_EQ(p.payYear + p.payMonth, "      ");
}

class FormPrintout : public FormPrintStore {};

TEST_F(FormPrintout, PageAOfAFormThatIsGoneSaysSoAndPrintsNothing) {
  store_form(pageA("0015001"), persons(1));
  int pages = 0;
  GLO.IspisKB = "N";
  // The callback's return value becomes the call's result, and printing sets `IspisKB` to "D".
  EXPECT_TRUE(Astrana01(GLO, *store, [&](const PageAPrint& p) { return ++pages, p.pages == "00001"; }, out));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(GLO.IspisKB, "D");

  choose(pageA("0015002"));
  // Form 5002 was never stored, so the callback is not called and the count stays at 1.
  EXPECT_FALSE(Astrana01(GLO, *store, [&](const PageAPrint&) { return ++pages, true; }, out));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(out.messages, std::vector<std::string>{"Nema obrasca 5002 za firmu 001"});
}

TEST_F(FormPrintout, EveryFormOfTheSubmissionOnASheetOfItsOwn) {
  store_form(pageA("0015001"), persons(1));
  store_form(pageA("0025001"), persons(2));
  File<TBTMPDAT> list(*store);
  ASSERT_FALSE(list.open());
  for (const char* id : {"002500101", "001500101", "003500101"}) {
    list.rec = TBTMPDAT{};
    list.rec.IDENTIFIKATOR = id;
    // `std::string(id, 3)` takes the first three characters, the firm number.
    list.rec.FIRMA = static_cast<std::int16_t>(std::stoi(std::string(id, 3)));
    ASSERT_FALSE(list.add());
  }
  std::vector<std::string> printed;
  EXPECT_TRUE(Astrana01VisePuta(GLO, *store, [&](const PageAPrint& p) { return printed.push_back(p.identifier), true; },
                                out));
  // Only the forms of firms 001 and 002 exist, and both have the suffix 5001; the entry for firm
  // 003 is reported and skipped.
  EXPECT_EQ(printed, (std::vector<std::string>{"5001", "5001"}));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Nema obrasca 003500101 za firmu 003"});
}

// Filler rows make whole sheets of twelve; in the alphabetical printout
// they carry a name, and still come after every person whatever the
// persons' names.
TEST_F(FormPrintout, ThePrintFileIsPaddedToWholeSheets) {
  struct Case {
    int rows;
    bool alphabetical;
    std::size_t fillers;
  };
  int form = 10;
  // 12 rows fill one sheet exactly; 13 rows need 11 fillers to make 24; a single row needs 11 to
  // make 12.
  for (Case c : {Case{12, false, 0}, Case{13, false, 11}, Case{13, true, 11}, Case{1, true, 11}}) {
    SCOPED_TRACE(c.rows);
    TBOBRAZA a = pageA("00150" + std::to_string(form++));
    store_form(a, persons(c.rows));
    ASSERT_TRUE(preparePageB(GLO, *store, c.alphabetical, out)) << out.messages.front();
    File<TBOSIGU1> f(*store);
    f.open();
    std::vector<TBOSIGU1> fillers;
    f.setStart("KEYOBRGODMJE");
    std::size_t all = 0;
    while (!f.next()) {
      ++all;
      // Filler rows are told apart by an MBG that starts with eleven nines.
      if (f.rec.JMBG.rfind("99999999999", 0) == 0) fillers.push_back(f.rec);
    }
    EXPECT_EQ(all, c.rows + c.fillers);
    ASSERT_EQ(fillers.size(), c.fillers);
    if (!fillers.empty()) {
      EXPECT_EQ(fillers.front().JMBG, "9999999999901");
      // In alphabetical order the filler name is made of Š, so fillers sort after the persons'
      // names.
      EXPECT_EQ(fillers.front().PREZIME, c.alphabetical ? "ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ" : "");
      EXPECT_EQ(fillers.front().KONVEZA, a.KONVEZA);
    }
    EXPECT_EQ(GLO.IdObrasca, a.IDENTIFIKATOR.substr(3));
    // Page-B header values are left in `Globals`: the identifier without its firm digits, and MB01
    // with a trailing blank.
    EXPECT_EQ(GLO.MbObveznika, "12345679 ");
  }
}

TEST_F(FormPrintout, PersonsAreNumberedOnTheirFirstRowAndFillersComeLast) {
  std::vector<TBOSIGUR> rows = {
      row("0101970330001", "Žužul Ana", 1, 15), row("0101970330001", "Žužul Ana", 16, 31),
      row("0202970330002", "Tomić Ivo"),        row("0303970330003", "Anić Eva"),
      row("0404970330004", "Šarić Mia"),
  };
  // The second row of the same person gets another basis, so it stays a row of its own.
  rows[1].OSNOVA1 = "12";
  store_form(pageA("0015001"), rows);
  for (bool alphabetical : {false, true}) {
    SCOPED_TRACE(alphabetical);
    ASSERT_TRUE(preparePageB(GLO, *store, alphabetical, out));
    CollectedPageB read;
    ASSERT_TRUE(readPageB(GLO, *store, alphabetical, read, out));
    EXPECT_EQ(read.head.idObrasca, "5001");
    EXPECT_EQ(read.head.mbObveznika, "12345679     ");
    ASSERT_EQ(read.rows.size(), 12u);
    std::vector<std::string> shown;
    for (const PageBRow& r : read.rows) shown.push_back(r.filler ? "-" : r.number + " " + r.name);
    std::vector<std::string> want =
        alphabetical ? std::vector<std::string>{"   1 Anić Eva", "   2 Šarić Mia", "   3 Tomić Ivo", "   4 Žužul Ana",
                                                "     Žužul Ana"}
                     : std::vector<std::string>{"   1 Žužul Ana", "     Žužul Ana", "   2 Tomić Ivo", "   3 Anić Eva",
                                                "   4 Šarić Mia"};
    want.resize(12, "-");
    EXPECT_EQ(shown, want);
    const PageBRow& first = alphabetical ? read.rows[3] : read.rows[0];
    EXPECT_EQ(first.mbg, "0101970330001");
    EXPECT_EQ(first.from + "-" + first.to, "01-15");
    // The basis joins `OSNOVA1` "11" with `OSNOVA3` "0".
    EXPECT_EQ(first.basis, "110");
    EXPECT_EQ(first.amounts[0], "    1.000,00");
    for (const PageBRow& r : read.rows) EXPECT_EQ(r.sheet, 1);
  }
}

TEST_F(FormPrintout, ThirteenRowsGiveTwoSheets) {
  store_form(pageA("0015001"), persons(13));
  ASSERT_TRUE(preparePageB(GLO, *store, false, out));
  CollectedPageB read;
  ASSERT_TRUE(readPageB(GLO, *store, false, read, out));
  // 13 rows make two sheets of twelve; row 13 opens sheet 2 and the 11 fillers after it have no
  // MBG.
  ASSERT_EQ(read.rows.size(), 24u);
  EXPECT_EQ(read.rows[11].sheet, 1);
  EXPECT_EQ(read.rows[12].sheet, 2);
  EXPECT_EQ(read.rows[12].number, "  13");
  EXPECT_FALSE(read.rows[12].filler);
  for (std::size_t i = 13; i < 24; ++i) EXPECT_TRUE(read.rows[i].filler && read.rows[i].sheet == 2 && read.rows[i].mbg.empty());
}

// Another window's page-B printout holds the print file: this one is
// refused and the other's rows stay.
TEST_F(FormPrintout, APrintFileInUseIsRefused) {
  store_form(pageA("0015001"), persons(3));
  std::unique_ptr<DataStore> other;
  // A second store on the same directory holds `TBOSIGU1` through its own `RunUnit`, just as
  // another window would.
  ASSERT_FALSE(DataStore::open(dir.path(), false, other));
  RunUnit held(*other);
  ASSERT_FALSE(held.hold({"TBOSIGU1"}));
  CollectedPageB read;
  EXPECT_FALSE(printPageB(GLO, *store, false, read, out));
  // The refusal comes before any page-B row is read, and its one message names the held file.
  EXPECT_TRUE(read.rows.empty());
  EXPECT_EQ(out.messages, std::vector<std::string>{"Datoteku koristi drugi prozor ili program: TBOSIGU1"});
}

}  // namespace
}  // namespace kdm
