/*
 * Tests the payroll-file check as the window runs it: openInputCheck, then the obligor, the type
 * and the period, then checkPayrollFile. Each run fills ImportResult with read, accepted and
 * marked counts and writes findings to TBGRESKE. It stores every line it read in TBOSIGU3 and the
 * accepted lines in TBOSIGU2. The tests cover which faults mark a line and which are only
 * reported, refusals before reading, arbitrary bytes, progress, and a stopped run leaving the
 * store as it was.
 */
#include "import/input_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "payroll_fixture.h"

namespace kdm {

// `w` and `result` live for the whole test, so every later run reuses the window state and
// overwrites the result.
class InputCheck : public test::PayrollFixture {
 protected:
  InputCheckWindow w;
  ImportResult result;

  void SetUp() override {
    PayrollFixture::SetUp();
    obligor(1);
  }
  // The window after choosing obligor 1 and the type, May 2005, days 1-31.
  bool run(const std::string& file, const std::string& type = "01") {
    // EXPECT rather than ASSERT, so that run() still returns whatever checkPayrollFile returns.
    EXPECT_TRUE(openInputCheck(GLO, *store, w, out));
    EXPECT_TRUE(chooseCheckObligor(GLO, *store, w, 1));
    GLO.VrsUpl = type;
    w.year = 2005;
    w.month = 5;
    w.dayFrom = 1;
    w.dayTo = 31;
    w.file = file;
    return checkPayrollFile(GLO, *store, w, result, out);
  }
};

// The `other` line has another MB and year 2004, so it is read but neither accepted nor marked.
// That gives read 5, accepted 1, and marked 3 for badPerson, badAmount and badPlace.
TEST_F(InputCheck, ChecksTheSelectedLinesAndKeepsEveryLineForReview) {
  test::PayrollLineFields good, other, badPerson, badAmount, badPlace;
  other.MB = "999999990000";
  other.GODOBRA = "2004";
  badPerson.JMBG = "0101980000003";
  badPerson.CLANDN = "X";
  badAmount.JMBG = "0101980000010";
  badAmount.IZNOS8 = "0000000001 0000";
  badPlace.JMBG = "1111111111111";
  badPlace.OPCINA = "1232";
  ASSERT_TRUE(run(payrollFile({good, other, badPerson, badAmount, badPlace})));

  // Findings are numbered on across the whole run and prefixed with the JMBG. badPerson alone
  // yields four of them.
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            "1 0101980000003: MBG osiguranika nije točan po modulu 11",
                            "2 0101980000003: Obvezno odredite da li je osoba član OMF ili nije",
                            "3 0101980000003: Upozorenje - razlika u obračunatom doprinosu I. stupa:     150.00  -       0.00",
                            "4 0101980000003: Upozorenje - razlika u obračunatom doprinosu II stupa:      50.00  -       0.00",
                            "5 0101980000010: Podatak IV.8 nije numerik",
                            "6 0101980000010: Greška - Osnovica za doprinose mora biti >0. Provjerite kontrolnu tablicu za VOB",
                            "7 1111111111111: Nepoznata šifra općine",
                        }));
  EXPECT_EQ(result.read, 5);
  EXPECT_EQ(result.accepted, 1);
  EXPECT_EQ(result.marked, 3);
  EXPECT_EQ(result.MB, "12345679");
  EXPECT_EQ(out.statuses.back(), "Ukupno obrađeno=    5");

  // The finding keeps the line's fields as the file has them.
  File<TBGRESKE> gre(*store);
  gre.open();
  // RB 5 is the first finding of badAmount, and it keeps the amount exactly as written in the
  // file.
  gre.rec.RB = 5;
  ASSERT_FALSE(gre.get("KEYREDBROJ"));
  EXPECT_EQ(gre.rec.IZNOS8, "0000000001 0000");
  EXPECT_EQ(gre.rec.PREZIME, "Šimić Ivan");
  EXPECT_EQ(gre.rec.MB, "123456790000");
  EXPECT_EQ(gre.rec.TIP, 0);

  // Every line, with the chosen year and month; only the good one passed.
  EXPECT_EQ(count("TBOSIGU3"), 5);
  // Rows are stored with the chosen year and month, even the line whose own year is 2004.
  File<TBOSIGU3> all(*store);
  all.open();
  all.setStart("KEYPREZIME");
  while (!all.next()) {
    EXPECT_EQ(all.rec.GODOBRA, 2005);
    EXPECT_EQ(all.rec.OBRMJE, 5);
  }
  // Exactly one passed row. next() returning true means no further record, and IZNOS9 is kept to
  // four decimals.
  File<TBOSIGU2> passed(*store);
  passed.open();
  passed.setStart("KEYPREZIME");
  ASSERT_FALSE(passed.next());
  EXPECT_EQ(passed.rec.JMBG, "0101980000002");
  EXPECT_EQ(passed.rec.IZNOS9.toString(4), "150.0000");
  EXPECT_EQ(passed.rec.VRSUPL, "01");
  EXPECT_TRUE(passed.next());
}

TEST_F(InputCheck, WhatMarksALineAndWhatOnlyReportsIt) {
  struct Case {
    const char* what;
    void (*change)(test::PayrollLineFields&);
    const char* type;
    std::vector<std::string> findings;
    bool accepted;
  } cases[] = {
      {"a good line", [](test::PayrollLineFields&) {}, "01", {}, true},
      {"pillar I 0.03 off", [](test::PayrollLineFields& l) { l.IZNOS9 = test::amount("150.03"); }, "01", {}, true},
      {"pillar I 0.04 off",
       [](test::PayrollLineFields& l) { l.IZNOS9 = test::amount("150.04"); },
       "01",
       {"Upozorenje - razlika u obračunatom doprinosu I. stupa:     150.04  -     150.00"},
       false},
      {"pillar II 0.04 off",
       [](test::PayrollLineFields& l) { l.IZNOS10 = test::amount("50.04"); },
       "01",
       {"Upozorenje - razlika u obračunatom doprinosu II stupa:      50.04  -      50.00"},
       true},
      {"pillar I out of range: no differences",
       [](test::PayrollLineFields& l) {
         l.IZNOS9 = test::amount("0.00");
         l.IZNOS10 = test::amount("50.04");
       },
       "01",
       {"Greška - Iznos doprinosa za I. stup mora biti >0. Provjerite kontrolnu tablicu z"},
       false},
      {"a basis missing from the matrix",
       [](test::PayrollLineFields& l) {
         // A basis missing from the matrix is reported but the line is still accepted.
         l.OSNOVA1 = "12";
         l.IZNOS9 = l.IZNOS10 = test::amount("0.00");
       },
       "01",
       {"Pogrešan osnov obračuna za VOB=01 VOI=01 OO=12"},
       true},
      {"an unknown basis",
       [](test::PayrollLineFields& l) { l.OSNOVA1 = "77"; },
       "01",
       {"Nepoznata šifra osnova osiguranja", "Pogrešan osnov obračuna za VOB=01 VOI=01 OO=77",
        "Upozorenje - razlika u obračunatom doprinosu I. stupa:     150.00  -       0.00",
        "Upozorenje - razlika u obračunatom doprinosu II stupa:      50.00  -       0.00"},
       false},
      {"an unknown service mark",
       [](test::PayrollLineFields& l) {
         // An unknown service mark marks the line.
         l.OSNOVA3 = "9";
         l.IZNOS10 = test::amount("0.00");
       },
       "01",
       {"Nepoznata šifra za uvećani staž",
        "Upozorenje - razlika u obračunatom doprinosu I. stupa:     150.00  -       0.00"},
       false},
      {"a month the matrix wants 0 (type 05)",
       [](test::PayrollLineFields& l) { l.VRSTAUPLA = "05"; },
       "05",
       {"Greška - obračunski mjesec mora biti = 0 Provjerite kontrolnu tablicu za VOB=01"},
       false},
      {"an amount not numeric",
       [](test::PayrollLineFields& l) { l.IZNOS11 = "+0000000000100."; },
       "01",
       {"Podatak IV.11 nije numerik"},
       false},
      {"a non-member's pillar II is only checked against its expected 0",
       [](test::PayrollLineFields& l) {
         // A non-member is expected to have 0 for pillar II, so the default 50.00 is reported, and
         // the line is still accepted.
         l.CLANDN = "N";
         l.IZNOS9 = test::amount("200.00");
       },
       "01",
       {"Upozorenje - razlika u obračunatom doprinosu II stupa:      50.00  -       0.00"},
       true},
  };
  for (auto& c : cases) {
    test::PayrollLineFields line;
    c.change(line);
    // A fresh reporter for each case, so lastMessage() belongs to this case only.
    out = CollectingReporter();
    ASSERT_TRUE(run(payrollFile({line}), c.type)) << c.what << ": " << lastMessage();
    std::vector<std::string> texts;
    // Cutting after the first ": " strips the "number JMBG" prefix. Later colons in the text are
    // kept.
    for (auto& f : findings()) texts.push_back(f.substr(f.find(": ") + 2));
    EXPECT_EQ(texts, c.findings) << c.what;
    EXPECT_EQ(result.accepted, c.accepted ? 1 : 0) << c.what;
    EXPECT_EQ(result.marked, c.accepted ? 0 : 1) << c.what;
    EXPECT_EQ(count("TBOSIGU2"), c.accepted ? 1 : 0) << c.what;
  }
}

// A line with all amounts zero escapes the three range errors only when the line right before it
// is the same person. This still holds when that earlier line was of an unselected type.
TEST_F(InputCheck, APersonOnConsecutiveLinesNeedsOnePositiveAmount) {
  test::PayrollLineFields first, zero, otherPerson, otherType;
  zero.IZNOS7 = zero.IZNOS8 = zero.IZNOS9 = zero.IZNOS10 = zero.IZNOS11 = test::amount("0.00");
  otherPerson.JMBG = "0101980000010";
  otherType.VRSTAUPLA = "02";  // not selected, but remembered all the same
  const std::vector<std::string> outOfRange = {
      "Greška - Iznos obračunane plaće mora biti >0. Provjerite kontrolnu tablicu za VO",
      "Greška - Osnovica za doprinose mora biti >0. Provjerite kontrolnu tablicu za VOB",
      "Greška - Iznos doprinosa za I. stup mora biti >0. Provjerite kontrolnu tablicu z",
  };
  struct Case {
    const char* what;
    std::vector<test::PayrollLineFields> lines;
    std::vector<std::string> findings;
  } cases[] = {
      {"right after a positive line", {first, zero}, {}},
      {"after a line of another person", {first, otherPerson, zero}, outOfRange},
      {"after an unselected line of the same person", {otherType, zero}, {}},
      {"alone", {zero}, outOfRange},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(run(payrollFile(c.lines)));
    std::vector<std::string> texts;
    for (auto& f : findings()) texts.push_back(f.substr(f.find(": ") + 2));
    EXPECT_EQ(texts, c.findings) << c.what;
  }
}

// Each refusal here happens before any line is read: the findings list is emptied, while TBOSIGU3
// keeps the two rows of the last run.
TEST_F(InputCheck, StopsBeforeReadingAndLeavesTheReviewOfTheLastRun) {
  ASSERT_TRUE(run(payrollFile({test::PayrollLineFields(), test::PayrollLineFields()})));
  ASSERT_EQ(count("TBOSIGU3"), 2);
  File<TBGRESKE> gre(*store);
  // Plants an old finding, so that the emptying of the list can be seen.
  auto addFinding = [&] {
    gre.open();
    gre.rec = TBGRESKE{};
    gre.rec.RB = 1;
    gre.rec.OPIS = "stara";
    gre.add();
    gre.close();
  };

  addFinding();
  EXPECT_FALSE(run(dir.file("nowhere.txt")));
  EXPECT_EQ(lastMessage(), "Greška kod preuzimanja podataka " + dir.file("nowhere.txt"));
  EXPECT_TRUE(findings().empty());
  EXPECT_EQ(count("TBOSIGU3"), 2);
  EXPECT_FALSE(result.shown);

  addFinding();
  EXPECT_TRUE(openInputCheck(GLO, *store, w, out));
  // The year has to be greater than 2004.
  w.year = 2004;
  EXPECT_FALSE(checkPayrollFile(GLO, *store, w, result, out));
  EXPECT_EQ(lastMessage(), "Greška. Godina mora biti veća od 2004");
  EXPECT_TRUE(findings().empty());

  // Without a chosen obligor the staged file is read by nobody.
  w.year = 2005;
  // The window is opened again without choosing an obligor, so the check fails with "Greška 35"
  // and TBOSIGU3 still holds 2 rows.
  w.file = payrollFile({test::PayrollLineFields()});
  EXPECT_FALSE(checkPayrollFile(GLO, *store, w, result, out));
  EXPECT_EQ(lastMessage(), "Greška 35");
  EXPECT_EQ(count("TBOSIGU3"), 2);

  // An authorised person with JMBG 1111111111111 makes the opening fail, and a check after it
  // gives the correction message.
  File<APLPARAM> apl(*store);
  apl.open();
  apl.rec.RB = 1;
  apl.get("KEYRB");
  apl.rec.JMBG = "1111111111111";
  apl.put();
  EXPECT_FALSE(openInputCheck(GLO, *store, w, out));
  EXPECT_FALSE(checkPayrollFile(GLO, *store, w, result, out));
  EXPECT_EQ(lastMessage(), "Ispravite podatke o ovlaštenoj osobi.| Ispravak izvršite kroz Servisi/Aplikacijski parametri");
}

// 2000 pseudo-random bytes, two empty lines, a line cut at 150 characters, then a full line with
// no line end. Every piece split off counts as read and is stored.
TEST_F(InputCheck, AnyBytesAreReadAsLines) {
  std::string garbage = dir.file("garbage.bin");
  {
    std::ofstream f(garbage, std::ios::binary);
    for (int i = 0; i < 2000; ++i) f << static_cast<char>((i * 7919) % 256);
    f << "\r\n\r\n" << test::PayrollLineFields().raw().substr(0, 150) << "\r\n" << test::PayrollLineFields().raw();
  }
  ASSERT_TRUE(run(garbage)) << lastMessage();
  EXPECT_EQ(result.read, count("TBOSIGU3"));
  EXPECT_GT(result.read, 4);
  EXPECT_EQ(result.accepted, 1);  // the last line, without a line end
  EXPECT_EQ(result.marked, 1);    // the line cut after 150 characters
  EXPECT_EQ(findings().front(), "1 0101980000002: Podatak IV.9 nije numerik");

  // An empty file reads nothing and leaves TBOSIGU3 empty, replacing the rows of the earlier run.
  ASSERT_TRUE(run(payrollFile(std::vector<std::string>{}, "empty.txt")));
  EXPECT_EQ(result.read, 0);
  EXPECT_EQ(count("TBOSIGU3"), 0);
}

// The progress a window's bar shows: rising with every line, ending at the
// file's size even when its last line has no line end.
TEST_F(InputCheck, ProgressRisesToTheFileSize) {
  // Records one (done, total) pair for each progress call.
  struct Progress : CollectingReporter {
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    void progress(std::int64_t done, std::int64_t total) override { steps.emplace_back(done, total); }
  };
  for (bool lastLineEnded : {true, false}) {
    std::string path = payrollFile(std::vector<test::PayrollLineFields>(3));
    // Dropping the final two bytes removes the last line end. The last step must still equal the
    // smaller file size, while the first two steps stay 196 and 392.
    if (!lastLineEnded) std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2);
    Progress seen;
    EXPECT_TRUE(openInputCheck(GLO, *store, w, seen));
    EXPECT_TRUE(chooseCheckObligor(GLO, *store, w, 1));
    GLO.VrsUpl = "01";
    w.year = 2005;
    w.month = 5;
    w.file = path;
    ASSERT_TRUE(checkPayrollFile(GLO, *store, w, result, seen));
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    ASSERT_EQ(seen.steps.size(), 3u);
    EXPECT_EQ(seen.steps[0], std::make_pair(std::int64_t{196}, size));
    EXPECT_EQ(seen.steps[1], std::make_pair(std::int64_t{392}, size));
    EXPECT_EQ(seen.steps[2], std::make_pair(size, size));
  }
}

// A run its user stops halfway leaves the error list and both reviews as
// the run before left them.
TEST_F(InputCheck, AStoppedRunLeavesTheStoreAsItWas) {
  // A first run with one bad line leaves one finding to compare against.
  test::PayrollLineFields bad;
  bad.JMBG = "0101980000003";
  ASSERT_TRUE(run(payrollFile({bad, test::PayrollLineFields()}, "first.txt")));
  const auto findingsBefore = test::dump(*store, "TBGRESKE"), accepted = test::dump(*store, "TBOSIGU2"),
             read = test::dump(*store, "TBOSIGU3");
  ASSERT_EQ(findingsBefore.size(), 1u);

  // The reporter throws partway through the second file, and all three tables must dump the same
  // as after the first run.
  test::StoppingReporter stopping;
  stopping.at = 2;
  const std::string second = payrollFile(std::vector<test::PayrollLineFields>(3), "second.txt");
  w.file = second;
  EXPECT_THROW(checkPayrollFile(GLO, *store, w, result, stopping), test::StoppingReporter::Stopped);
  EXPECT_EQ(test::dump(*store, "TBGRESKE"), findingsBefore);
  EXPECT_EQ(test::dump(*store, "TBOSIGU2"), accepted);
  EXPECT_EQ(test::dump(*store, "TBOSIGU3"), read);
  // The files are free again for the next run.
  EXPECT_TRUE(run(second));
  EXPECT_EQ(count("TBOSIGU3"), 3);
}

}  // namespace kdm
