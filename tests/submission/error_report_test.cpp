/*
 * Tests the formal-check error report. errorReportLines lays out one finding as a 72-character
 * head followed by the message in pieces of 70 characters. IzvjesceOgreskama builds a listing
 * whose heading comes from the checked file and whose entries follow the findings that the
 * fixture's check() left in the store.
 */
#include "submission/error_report.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "submission/check_fixture.h"

namespace kdm {
namespace {

using test::formOf;
using test::validMbg;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(ErrorReportLines, MessageInTwoPiecesOfSeventy) {
  TBIZLAZ1 f;
  f.REDBROJ = 7;
  f.KOLONA = "KD5IOSN";
  f.TIP = "U";
  f.PREZIME = "Šimić Željka";
  // Head widths: the number right-aligned in 5, a blank, the column name padded to 10, a blank,
  // the type padded to 3, a blank, the surname padded to 50 and a blank, 72 characters in all.
  const std::string head = "    7 KD5IOSN    U   " + padRight("Šimić Željka", 50) + " ";
  struct Case {
    std::string message;
    std::vector<std::string> lines;
  } cases[] = {
      {std::string(70, 'a'), {head + std::string(70, 'a')}},
      {std::string(70, 'a') + blanks(70), {head + std::string(70, 'a')}},
      {"kratko", {head + padRight("kratko", 70)}},
      {std::string(70, 'a') + "čb", {head + std::string(70, 'a'), blanks(72) + padRight("čb", 70)}},
      {std::string(140, 'c'), {head + std::string(70, 'c'), blanks(72) + std::string(70, 'c')}},
  };
  // Pieces are cut by characters, not bytes, so 70 a's then čb give a second line of two
  // characters; blanks past character 70 make no second line, and every second line is indented by
  // 72 blanks.
  for (const Case& c : cases) {
    f.GRESKA = c.message;
    EXPECT_EQ(errorReportLines(f), c.lines) << c.message;
  }
  f.REDBROJ = 1234567;  // every digit kept
  // Seven digits overflow the five-place field and push the rest of the head two places right.
  EXPECT_EQ(errorReportLines(f)[0].substr(0, 16), "1234567 KD5IOSN ");
}

class ErrorReport : public test::CheckStore {};

TEST_F(ErrorReport, HeadingFromTheCheckedFileAndFindingsInKeyOrder) {
  std::vector<std::string> lines = fileOf({formOf(1)});
  // An invalid date on the header and an MBG on the form record give findings on records 1 and 2.
  setField(lines[0], "KD0DTMN", "1506200X");
  setField(lines[1], "KD3MBGO", validMbg(9));
  ASSERT_TRUE(check(lines));
  out.messages.clear();

  CollectedListing list;
  ASSERT_TRUE(IzvjesceOgreskama(*store, list, out));
  EXPECT_TRUE(out.messages.empty());
  EXPECT_EQ(list.head.title, "IZVJEŠĆE O GREŠKAMA FORMALNE KONTROLE");
  EXPECT_EQ(list.head.heading, (std::vector<std::string>{
                                   "Ovlaštena osoba MB/MBG: 000000000000 /" + validMbg(1),
                                   "Naziv: Knjigovodstveni servis",
                                   "Adresa: NN ulica bb, 10000 Zagreb",
                                   "Osoba za kontakt: Nedro",
                                   "Obveznik MB: 123456790000   MBG: " + validMbg(9) + "   Redni broj obrasca: 5001",
                                   "Naziv obveznika: Poduzeće Čačak d.o.o.",
                                   "Vrsta obračuna: 01   Vrsta obveznika: 01   Mjesec i godina "
                                   "obračuna: 052005",
                               }));
  ASSERT_EQ(list.head.columns.size(), 1u);
  const std::string& columns = list.head.columns[0];
  EXPECT_EQ(columns.substr(0, 21), "Redak Kolona     Tip ");
  EXPECT_EQ(charCount(columns.substr(0, columns.find("Opis greške"))), 72u);
  // 142 is the 72-character head plus one 70-character piece.
  EXPECT_EQ(list.head.width, 142);

  // Records 1 and 2 in order; the second finding of record 2 runs over 70.
  std::vector<std::string> starts;
  for (const auto& e : list.entries) starts.push_back(e.lines[0].substr(0, 16));
  EXPECT_EQ(starts,
            (std::vector<std::string>{"    1 KD0DTMN   ", "    1 KD0DTMN   ", "    2 KD3MBGO   ", "    2 KD3MBOO   "}));
  ASSERT_EQ(list.entries[2].lines.size(), 2u);
  EXPECT_EQ(midChars(list.entries[2].lines[0], 72, std::string::npos),
            "Nije dozvoljeno upisati MB i MBG obveznika, izuzev ako MB firme počinj");
  // The continuation is indented 72 blanks and padded to 70, like a short message.
  EXPECT_EQ(list.entries[2].lines[1], blanks(72) + padRight("e sa 8 ili 9", 70));
  EXPECT_EQ(list.entries[0].lines.size(), 1u);
}

TEST_F(ErrorReport, NoCheckGivesAnEmptyReport) {
  CollectedListing list;
  ASSERT_TRUE(IzvjesceOgreskama(*store, list, out));
  // Without a check there are no findings, and the heading has nothing after its label.
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(list.head.heading[0], "Ovlaštena osoba MB/MBG: ");
}

}  // namespace
}  // namespace kdm
