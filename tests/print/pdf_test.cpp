// Printouts painted into PDFs and read back with pdftotext: what stands on
// the sheets, on how many sheets, in which order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "codetables/codetable_lists.h"
#include "controls/control_printout.h"
#include "forms/form_print_fixture.h"
#include "print/preview_capture.h"
#include "print/printouts.h"
#include "platform/text.h"
#include "register/register_lists.h"
#include "ui/printout_window.h"

namespace kdm {
namespace {

// Runs a shell command and returns everything it wrote to standard output; if popen fails the text
// is empty, so callers see no pages rather than an error.
std::string run(const std::string& command) {
  std::string text;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return text;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  // pclose waits for the command to exit, so the returned text is complete.
  pclose(p);
  return text;
}

// Blanks removed: page A puts each character in a box of its own.
std::string squeezed(std::string text) {
  // Only spaces and newlines go, so "Šetalište 1, Đakovo" on the sheet is matched as
  // "Šetalište1,Đakovo".
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

// Runs of blanks as one: how pdftotext spaces a line depends on the font.
std::string collapsed(const std::string& text) { return std::regex_replace(text, std::regex(" +"), " "); }

// Renders a print job to a PDF in the fixture's temp directory and compares the text pdftotext
// extracts from it; out collects the job's messages.
class PdfPrintout : public test::FormPrintStore {
 protected:
  // The pages of the PDF, each as pdftotext lays it out.
  std::vector<std::string> pages(const print::PrintJob& job) {
    const std::string pdf = dir.file("out.pdf");
    // Removed first so that a failed write cannot leave an earlier test's pages to be read.
    std::filesystem::remove(pdf);
    EXPECT_TRUE(print::writePdf(job, pdf, out)) << (out.messages.empty() ? "" : out.messages.back());
    std::vector<std::string> result;
    // -layout keeps columns in place and the trailing '-' sends the text to stdout; the single
    // quotes keep a path with spaces as one argument.
    std::string text = run("pdftotext -layout '" + pdf + "' -");
    std::size_t from = 0, at;
    // pdftotext ends each page with a form feed, so "p1\fp2\f" becomes {p1, p2}; any text after
    // the last form feed is dropped.
    while ((at = text.find('\f', from)) != std::string::npos) {
      result.push_back(text.substr(from, at - from));
      from = at + 1;
    }
    return result;
  }
  // Every line of the list is on the sheets, in its order.
  void expectLinesInOrder(const std::vector<std::string>& sheets, const std::vector<std::string>& lines) {
    // The sheets are joined so a line may sit on any page, as long as it comes after the previous
    // match.
    std::string all;
    for (const std::string& s : sheets) all += collapsed(s);
    std::size_t at = 0;
    for (const std::string& line : lines) {
      std::string want = collapsed(std::string(trimRight(line)));
      // Blank lines, which collapse to nothing or to one space, are skipped.
      if (want.empty() || want == " ") continue;
      // One leading blank is dropped so the line's indentation need not match the sheet.
      if (want.front() == ' ') want.erase(0, 1);
      std::size_t found = all.find(want, at);
      ASSERT_NE(found, std::string::npos) << "missing or out of order: [" << want << "]";
      // The next search starts past this match, which is what enforces the order.
      at = found + want.size();
    }
  }
};

TEST_F(PdfPrintout, PageAWithAndWithoutTheControlNumber) {
  store_form(pageA("0015001"), persons(2));
  auto with = pages(print::pageAJob(GLO, *store, true));
  ASSERT_EQ(with.size(), 1u);
  std::string a = squeezed(with[0]);
  // The text is squeezed, so the expected strings carry no blanks.
  for (const char* text : {"OBRAZACK-Dm", "StranicaA", "SPECIFIKACIJAPOOSIGURANICIMA", "Stolarija", "Čavlić", "Šetalište1,Đakovo",
                           "1.234.567,89", "2005.06", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ0123", "456789ABCD",
                           "(POTPISOVLAŠTENEOSOBEOBVEZNIKAPODNOŠENJAPODATAKA)", "POPUNJAVAVALTA"})
    EXPECT_NE(a.find(text), std::string::npos) << text;
  // The identifier boxes and the persons; the page count stays empty.
  EXPECT_NE(a.find("IDENTIFIKATOROBRASCA5001"), std::string::npos);
  EXPECT_NE(a.find("K-Dm00001"), std::string::npos);
  EXPECT_NE(a.find("straniciAII."), std::string::npos);

  auto without = pages(print::pageAJob(GLO, *store, false));
  ASSERT_EQ(without.size(), 1u);
  std::string b = squeezed(without[0]);
  // Without the control number its characters must not be printed.
  EXPECT_EQ(b.find("ABCDEFGHIJ"), std::string::npos);
  // In this case the page count 00001 follows "stranici A", where the sheet with the control
  // number leaves it empty.
  EXPECT_NE(b.find("straniciA00001II."), std::string::npos);
  EXPECT_EQ(GLO.IspisKB, "D");
}

TEST_F(PdfPrintout, PageAOfASequenceBelowAThousandAndOfAPerson) {
  TBOBRAZA a = pageA("0010007");
  a.JMBG = "0101990330000";
  store_form(a, persons(1));
  auto sheets = pages(print::pageAJob(GLO, *store, true));
  ASSERT_EQ(sheets.size(), 1u);
  std::string text = squeezed(sheets[0]);
  // Squeezing joins the identifier to the heading after it, so the expected text runs on into
  // PODACI.
  EXPECT_NE(text.find("IDENTIFIKATOROBRASCA0072.PODACI"), std::string::npos);
  // A form with a JMBG set prints it as the obligor's MBG.
  EXPECT_NE(text.find("MBGOBVEZNIKA0101990330000"), std::string::npos);
}

TEST_F(PdfPrintout, ThirteenRowsPrintTwoSheetsTheSecondWithElevenEmptyLines) {
  // Thirteen persons at twelve rows a sheet give two sheets: twelve on the first, and the
  // thirteenth with eleven empty lines on the second.
  store_form(pageA("0015001"), persons(13));
  auto sheets = pages(print::pageBJob(GLO, *store, false));
  ASSERT_EQ(sheets.size(), 2u);
  for (int s = 0; s < 2; ++s) {
    EXPECT_NE(sheets[s].find("stranica B"), std::string::npos);
    EXPECT_NE(sheets[s].find("IV. PODACI PO OSIGURANICIMA"), std::string::npos);
    // Collapsed, because how many blanks stand between the label and the number depends on the
    // font.
    EXPECT_NE(collapsed(sheets[s]).find("Broj stranice: " + std::to_string(s + 1)), std::string::npos);
  }
  // Persons 1-12 in MBG order on the first sheet, 13 alone on the second.
  std::size_t at = 0;
  for (int i = 0; i < 12; ++i) {
    // For i = 0 this looks for 0101970330001; each search starts at the previous hit, so the
    // twelve MBGs must appear in ascending order.
    std::size_t found = sheets[0].find("01019703" + std::to_string(30001 + i), at);
    ASSERT_NE(found, std::string::npos) << i;
    at = found;
  }
  // The thirteenth row, anchored at a line start, with its serial number, MBG, name, codes and
  // amounts in the sheet's number format.
  std::regex line(R"(\n\s*13\s+0101970330013\s+Osoba 112\s+1333\s+110\s+01\s+31\s+1\.000,00\s+1\.000,00\s+0,00)");
  EXPECT_TRUE(std::regex_search(sheets[1], line)) << sheets[1];
  EXPECT_EQ(sheets[1].find("0101970330012"), std::string::npos);
  // The empty lines of the second sheet must not print 99999.
  EXPECT_EQ(sheets[1].find("99999"), std::string::npos);
}

TEST_F(PdfPrintout, AlphabeticalPagesKeepTheFillersLastAndNumberAPersonOnce) {
  store_form(pageA("0015001"), {row("0101970330001", "Žužul Ana", 1, 15), row("0101970330001", "Žužul Ana", 16, 31),
                                row("0303970330003", "Anić Eva")});
  auto sheets = pages(print::pageBJob(GLO, *store, true));
  ASSERT_EQ(sheets.size(), 1u);
  // Anić Eva sorts first as 1; both day ranges of Žužul Ana follow, numbered 2 on the first row
  // only, while the second row begins with blanks before the MBG.
  std::regex order(R"(1\s+0303970330003\s+Anić Eva[^\n]*\n(\s*\n)*\s*2\s+0101970330001\s+Žužul Ana\s[^\n]*\n(\s*\n)*\s+0101970330001\s+Žužul Ana)");
  EXPECT_TRUE(std::regex_search(sheets[0], order)) << sheets[0];
  EXPECT_EQ(sheets[0].find("ŠŠŠ"), std::string::npos);
}

// The lists: each line the core formats stands on the sheets, in order.
TEST_F(PdfPrintout, ListsPrintTheirLinesInOrder) {
  // An obligor with non-ASCII letters in its name gives the obligors list a line that exercises
  // the PDF font.
  File<TBPOSLOD> pos(*store);
  ASSERT_FALSE(pos.open());
  pos.rec.REDBROJ = 7;
  pos.rec.MB01 = "12345679";
  pos.rec.MB02 = "0001";
  pos.rec.NAZIV = "Đurđa Žganjer";
  pos.rec.ADRESA = "Ulica 1";
  ASSERT_FALSE(pos.add());
  struct Case {
    const char* name;
    print::PrintJob job;
    // The core function that formats the same list into a sink; its lines are the expected text.
    std::function<bool(ListingSink&, Reporter&)> lines;
  };
  Case cases[] = {
      {"obligors", print::obligorsJob(*store),
       [this](ListingSink& s, Reporter& r) { return PrintPoslodavci(*store, s, r); }},
      {"rates", print::codeListJob(CodeList::ObracunskiKoeficijenti, *store),
       [this](ListingSink& s, Reporter& r) { return PrintObracunskiKoeficijenti(*store, s, r); }},
      {"municipalities by name", print::codeListJob(CodeList::Opcine3, *store),
       [this](ListingSink& s, Reporter& r) { return PrintOpcine3(*store, s, r); }},
      {"controls", print::controlsJob(*store),
       [this](ListingSink& s, Reporter& r) { return IspisiKontrole(*store, s, r); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectedListing want;
    // The expected lines are collected first, reporting through the fixture's out.
    ASSERT_TRUE(c.lines(want, out));
    auto sheets = pages(c.job);
    ASSERT_FALSE(sheets.empty());
    EXPECT_NE(sheets[0].find(want.head.title), std::string::npos);
    // The last sheet carries the total as its own number, e.g. "Stranica 3" when there are three
    // sheets.
    EXPECT_NE(sheets.back().find("Stranica " + std::to_string(sheets.size())), std::string::npos);
    expectLinesInOrder(sheets, want.lines());
  }
  // The export written with the control matrix: one line per row.
  std::ifstream textsif(dir.file("TEXTSIF.TXT"));
  std::string first;
  std::getline(textsif, first);
  // The controls case leaves TEXTSIF.TXT in the temp directory; its first line must start with a
  // quoted "01" field.
  EXPECT_EQ(first.substr(0, 6), "\"01\",\"");
}

TEST_F(PdfPrintout, AFailedPrintoutLeavesNoFile) {
  const std::string pdf = dir.file("a.pdf");
  // Form 5009 is only chosen, never stored with store_form, so writing it fails with the
  // missing-form message.
  choose(pageA("0015009"));
  EXPECT_FALSE(print::writePdf(print::pageAJob(GLO, *store, true), pdf, out));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Nema obrasca 5009 za firmu 001"});
  store_form(pageA("0015001"), persons(1));
  // A directory that does not exist makes the write fail, with a message starting "Greška kod
  // pisanja".
  EXPECT_FALSE(print::writePdf(print::pageAJob(GLO, *store, true), dir.file("no/such/dir/a.pdf"), out));
  EXPECT_EQ(out.messages.back().rfind("Greška kod pisanja", 0), 0u);
  // Neither failure may leave a .pdf file behind in the temp directory.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".pdf"), std::string::npos) << e.path();
}

// From a window: Cancel in the progress window stops the reading and no
// preview opens.
TEST_F(PdfPrintout, CancelStopsTheReadingAndShowsNoPreview) {
  store_form(pageA("0015001"), persons(30));
  test::PreviewCapture previews;
  QWidget window;
  ui::WindowReporter shown(&window);
  print::PrintJob job = print::pageBJob(GLO, *store, false);
  // The original reader is kept and wrapped, so every row still reaches the real sink.
  auto read = job.pagesB;
  int rows = 0;
  job.pagesB = [&](PageBSink& sink, Reporter& r) {
    struct Cancelling : PageBSink {
      PageBSink& to;
      int& rows;
      Cancelling(PageBSink& t, int& n) : to(t), rows(n) {}
      void begin(const PageBHead& h) override { to.begin(h); }
      bool row(const PageBRow& row) override {
        // At the fifth row the progress dialog found among the top-level widgets is cancelled;
        // that row is still forwarded.
        if (++rows == 5)
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w)) d->cancel();
        return to.row(row);
      }
    } cancelling(sink, rows);
    return read(cancelling, r);
  };
  EXPECT_FALSE(ui::showPrintout(&window, job, shown));
  // Exactly five rows were read, so reading stopped right after the cancel.
  EXPECT_EQ(rows, 5);
  EXPECT_TRUE(previews.jobs.empty());
  // A second run without the cancel opens exactly one preview.
  EXPECT_TRUE(ui::showPrintout(&window, print::pageBJob(GLO, *store, false), shown));
  ASSERT_EQ(previews.jobs.size(), 1u);
  // 36 is three sheets of twelve rows for 30 persons, so the empty lines are counted among the
  // rows.
  EXPECT_EQ(previews.rowsB().rows.size(), 36u);
}

}  // namespace
}  // namespace kdm
