/*
 * Paints the paper form K-Dm onto a Sheet in millimetres: paintPageA draws page A top-down, and
 * PageBPainter collects page B rows and draws them as table sheets. paintPageA keeps a running y
 * that each line or section moves down, using helpers that place a prompt at the left and its
 * one-character boxes against the right margin. PageBPainter expects begin first, which stores the
 * head printed on every B sheet, then row for each row, then finish. A sheet is painted when the
 * rows of another sheet number arrive, when kRowsPerSheet rows are held, or at finish, and each
 * painted sheet empties the row buffer.
 */
#include "print/form_painter.h"

#include <QFontMetricsF>

namespace kdm::print {
namespace {

// Qt's fromStdString reads the bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Also the height step: boxes are drawn kBox wide and kBox + 1 tall.
constexpr double kBox = 5.0;   // a box of page A, mm
// The vertical step from one boxed line to the next, larger than the 6 mm box height so that lines
// keep a gap between them.
constexpr double kRow = 8.0;   // a line of page A, mm

// A section of page A: its heading in a shaded band.
double section(Sheet& s, double y, const QString& title) {
  // The band is 6.5 mm tall, and the returned y of y + 8.5 leaves 2 mm below it before the first
  // line of the section.
  QPainter& p = s.painter();
  p.fillRect(s.rect(0, y, s.width(), 6.5), QColor(225, 225, 225));
  s.frame(0, y, s.width(), 6.5);
  s.text(2, y, s.width() - 4, 6.5, title, 9.5, Qt::AlignVCenter | Qt::AlignLeft, true);
  return y + 8.5;
}

// A prompt on the left and its boxes ending at the right margin.
void boxedLine(Sheet& s, double y, const QString& prompt, int count, const std::string& chars) {
  // Boxes end exactly at the right margin: 13 boxes start 65 mm before it and 4 boxes start 20 mm
  // before it.
  double x = s.width() - count * kBox;
  // The prompt starts 2 mm in and stops 3 mm short of the first box, so a long prompt is kept out
  // of the boxes.
  s.text(2, y + 0.5, x - 5, kBox + 1, prompt, 9, Qt::AlignVCenter | Qt::AlignLeft);
  // Boxes are drawn 0.5 mm below y, so rows spaced kRow apart do not touch.
  s.boxes(x, y + 0.5, count, q(chars), kBox, kBox + 1);
}

// A prompt beside a long value in a framed field.
void fieldLine(Sheet& s, double y, const QString& prompt, const std::string& value) {
  // The prompt column has a fixed width of 75 mm, so every field frame starts at 78 mm whatever
  // the prompt says.
  s.text(2, y + 0.5, 75, kBox + 1, prompt, 9, Qt::AlignVCenter | Qt::AlignLeft);
  // The frame is 6.5 mm tall, which is why callers step kRow + 1 after a field line instead of
  // kRow.
  s.frame(78, y, s.width() - 78, kBox + 1.5);
  // The value is inset 1.5 mm from the frame's left edge and ends 3 mm short of the right margin.
  s.text(79.5, y, s.width() - 81, kBox + 1.5, q(value), 10, Qt::AlignVCenter | Qt::AlignLeft);
}

}  // namespace

// The page is built top to bottom from the running y, which moves kRow after each line, kRow + 1
// after a framed field and kRow + 2 before a new section.
void paintPageA(Sheet& s, const PageAPrint& a) {
  const double w = s.width();
  // Heading.
  s.text(0, 0, 40, 8, QStringLiteral("VALTA"), 12, Qt::AlignLeft | Qt::AlignVCenter, true);
  s.text(40, 0, w - 80, 10, QStringLiteral("OBRAZAC K - Dm"), 17, Qt::AlignCenter, true);
  s.frame(w - 32, 0.5, 32, 8, 0.5);
  s.text(w - 32, 0.5, 32, 8, QStringLiteral("Stranica A"), 11, Qt::AlignCenter, true);
  s.text(0, 12, w, 6, QStringLiteral("SPECIFIKACIJA PO OSIGURANICIMA"), 11, Qt::AlignCenter, true);
  s.text(0, 18, w, 6, QStringLiteral("O OBRAČUNANIM DOPRINOSIMA ZA OBVEZNA MIROVINSKA OSIGURANJA"), 11,
         Qt::AlignCenter, true);
  s.text(0, 24, w, 5, QStringLiteral("/ iznosi u kunama s lipama /"), 9, Qt::AlignCenter);

  double y = section(s, 32, QStringLiteral("I. OSNOVNI PODACI"));
  boxedLine(s, y, QStringLiteral("1. IDENTIFIKATOR OBRASCA"), 4, a.identifier);
  y += kRow;
  // Month and year share a line: "2. PODACI ZA  Mjesec [..]  Godinu [....]".
  {
    // The year's 4 boxes end at the margin (w - 20). The month's 2 boxes then end 22 mm before
    // them: xMonth = w - 20 - 22 - 10 = w - 52.
    double xYear = w - 4 * kBox;
    double xMonth = xYear - 22 - 2 * kBox;
    // The month and year labels are right-aligned, so each ends 3 mm before its own boxes.
    s.text(2, y + 0.5, xMonth - 20, kBox + 1, QStringLiteral("2. PODACI ZA"), 9, Qt::AlignVCenter | Qt::AlignLeft);
    s.text(xMonth - 18, y + 0.5, 15, kBox + 1, QStringLiteral("Mjesec"), 9, Qt::AlignVCenter | Qt::AlignRight);
    s.boxes(xMonth, y + 0.5, 2, q(a.month), kBox, kBox + 1);
    s.text(xYear - 21, y + 0.5, 18, kBox + 1, QStringLiteral("Godinu"), 9, Qt::AlignVCenter | Qt::AlignRight);
    s.boxes(xYear, y + 0.5, 4, q(a.year), kBox, kBox + 1);
  }
  y += kRow;
  boxedLine(s, y, QStringLiteral("3.VRSTA OBRAČUNA/ISPRAVKA"), 2, a.type);
  y += kRow;
  boxedLine(s, y, QStringLiteral("4. Broj osiguranika za koje se podnosi obrazac K-Dm"), 5, a.persons);
  y += kRow;
  boxedLine(s, y, QStringLiteral("5. Broj stranica B koje se prilažu stranici A"), 5, a.pages);
  y += kRow + 2;

  y = section(s, y, QStringLiteral("II. PODACI O OBVEZNIKU PODNOŠENJA PODATAKA"));
  {
    // The two groups are 8 boxes and 4 boxes with a 3 mm gap. x2 = w - 20 and x1 = w - 20 - 3 - 40
    // = w - 63.
    double x2 = w - 4 * kBox;
    double x1 = x2 - 3 - 8 * kBox;
    s.text(2, y + 0.5, x1 - 5, kBox + 1, QStringLiteral("1. MB OBVEZNIKA"), 9, Qt::AlignVCenter | Qt::AlignLeft);
    s.boxes(x1, y + 0.5, 8, q(a.mb01), kBox, kBox + 1);
    s.boxes(x2, y + 0.5, 4, q(a.mb02), kBox, kBox + 1);
  }
  y += kRow;
  boxedLine(s, y, QStringLiteral("2. MBG OBVEZNIKA"), 13, a.mbg);
  y += kRow;
  fieldLine(s, y, QStringLiteral("3. NAZIV/PREZIME I IME OBVEZNIKA"), a.name);
  y += kRow + 1;
  fieldLine(s, y, QStringLiteral("4. ADRESA OBVEZNIKA"), a.address);
  y += kRow + 1;
  boxedLine(s, y, QStringLiteral("5. VRSTA OBVEZNIKA"), 2, a.obligorType);
  y += kRow + 2;

  y = section(s, y, QStringLiteral("III. KONTROLNI PODACI PO OBVEZNIKU PODNOŠENJA PODATAKA"));
  // The array is static, so the strings are built once. The loop below relies on it holding
  // exactly five prompts.
  static const QString amounts[] = {
      QStringLiteral("1. Iznos obračunane plaće/naknade/drugog dohotka"),
      QStringLiteral("2. Iznos osnovice za obračun doprinosa"),
      QStringLiteral("3. Iznos obračunanog doprinosa za I. stup"),
      QStringLiteral("4. Iznos obračunanog doprinosa za II. stup"),
      QStringLiteral("5. Iznos isplaćene plaće/naknade/drugog dohotka"),
  };
  // a.amounts is read at indices 0 to 4, in the same order as the prompts.
  for (int i = 0; i < 5; ++i) {
    boxedLine(s, y, amounts[i], 12, a.amounts[i]);
    y += kRow;
  }
  {
    // The month's 2 boxes end at the margin (w - 10). The year's 4 boxes start 25 mm further left
    // (w - 35), leaving one empty box width between them for the dot.
    double xMonth = w - 2 * kBox;
    double xYear = xMonth - kBox - 4 * kBox;
    s.text(2, y + 0.5, xYear - 5, kBox + 1, QStringLiteral("6. Godina i mjesec isplate plaće/naknade/dohotka"), 9,
           Qt::AlignVCenter | Qt::AlignLeft);
    s.boxes(xYear, y + 0.5, 4, q(a.payYear), kBox, kBox + 1);
    // The dot between year and month is drawn only when a year is given, meaning neither empty nor
    // four blanks.
    if (!a.payYear.empty() && a.payYear != "    ")
      s.text(xYear + 4 * kBox, y + 0.5, kBox, kBox + 1, QStringLiteral("."), 11, Qt::AlignCenter, true);
    s.boxes(xMonth, y + 0.5, 2, q(a.payMonth), kBox, kBox + 1);
  }
  y += kRow + 4;

  // The control number: four lines of ten boxes.
  {
    // The control number is four rows of 10 boxes at w - 50, each row 7 mm below the last. The
    // block therefore moves y by 4 × 7 + 8 = 36.
    double x = w - 10 * kBox;
    s.text(2, y + 0.5, x - 5, kBox + 1, QStringLiteral("Kontrolni broj"), 9, Qt::AlignVCenter | Qt::AlignLeft, true);
    for (int i = 0; i < 4; ++i) s.boxes(x, y + 0.5 + i * (kBox + 2), 10, q(a.control[i]), kBox, kBox + 1);
    y += 4 * (kBox + 2) + 8;
  }

  // Signature and the registry's box.
  double foot = std::max(y, s.height() - 42);
  // foot sits 42 mm above the sheet's bottom. If the content above already reaches lower, foot
  // moves down with it, so the footer never overlaps the control number.
  s.text(2, foot + 14, 20, 6, QStringLiteral("M.P."), 10, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(30, foot + 20, w * 0.55, foot + 20);
  s.text(24, foot + 21, w * 0.55 - 18, 5, QStringLiteral("(POTPIS OVLAŠTENE OSOBE OBVEZNIKA PODNOŠENJA PODATAKA)"),
         7.5, Qt::AlignCenter);
  // The office box takes the right 38% of the width, starting at 0.62 w, clear of the signature
  // line, which ends at 0.55 w.
  double bx = w * 0.62, bw = w - bx;
  // The box is 38 mm tall, inside the 42 mm left for the footer. Its inner lines at 7 and 19 mm
  // split it into a heading, a date field and a stamp field.
  s.frame(bx, foot, bw, 38, 0.4);
  s.text(bx, foot + 1, bw, 6, QStringLiteral("POPUNJAVA VALTA"), 9, Qt::AlignCenter, true);
  s.line(bx, foot + 7, bx + bw, foot + 7);
  s.text(bx + 2, foot + 8, bw - 4, 5, QStringLiteral("Datum zaprimanja"), 8, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(bx, foot + 19, bx + bw, foot + 19);
  s.text(bx + 2, foot + 20, bw - 4, 5, QStringLiteral("Pečat i potpis službene osobe"), 8,
         Qt::AlignLeft | Qt::AlignVCenter);
}

// The rows already held are painted before adding a row whose sheet differs from the first held
// row's, so each painted sheet holds rows of one sheet number. This always returns true, so any
// stopping comes from a subclass.
bool PageBPainter::row(const PageBRow& r) {
  if (!rows_.empty() && r.sheet != rows_.front().sheet) paintSheet();
  rows_.push_back(r);
  if (static_cast<int>(rows_.size()) == kRowsPerSheet) paintSheet();
  return true;
}

// Rows of the last sheet are held until this call. Without it a final partial sheet is never
// painted. With nothing held it does nothing.
void PageBPainter::finish() {
  if (!rows_.empty()) paintSheet();
}

// The sheet advances before anything is drawn, so each call paints a fresh page. The page number
// shown is the sheet field of the first held row, and the counter is used only when no rows are
// held.
void PageBPainter::paintSheet() {
  Sheet& s = sheet_;
  s.next();
  ++sheetNumber_;
  const double w = s.width();
  const int number = rows_.empty() ? sheetNumber_ : rows_.front().sheet;

  s.text(0, 0, 40, 7, QStringLiteral("VALTA"), 12, Qt::AlignLeft | Qt::AlignVCenter, true);
  s.text(60, 0, w - 120, 8, QStringLiteral("OBRAZAC K-Dm"), 15, Qt::AlignCenter, true);
  s.frame(w - 32, 0.5, 32, 7, 0.5);
  s.text(w - 32, 0.5, 32, 7, QStringLiteral("stranica B"), 11, Qt::AlignCenter, true);

  double y = 11;
  s.text(0, y, 36, 6, QStringLiteral("Identifikator obrasca"), 9, Qt::AlignLeft | Qt::AlignVCenter);
  // The head's boxes are 5 × 6 mm. The 13 boxes at x = 96 reach 161 mm.
  s.boxes(37, y, 4, q(head_.idObrasca), 5, 6);
  s.text(64, y, 30, 6, QStringLiteral("MB/MBG obveznika"), 9, Qt::AlignRight | Qt::AlignVCenter);
  s.boxes(96, y, 13, q(head_.mbObveznika), 5, 6);
  s.text(w - 60, y, 30, 6, QStringLiteral("Broj stranice:"), 9, Qt::AlignRight | Qt::AlignVCenter);
  s.frame(w - 28, y, 28, 6);
  s.text(w - 28, y, 26, 6, QString::number(number), 10, Qt::AlignRight | Qt::AlignVCenter);
  y += 8;
  s.text(0, y, w / 2, 5, QStringLiteral("IV. PODACI PO OSIGURANICIMA"), 10, Qt::AlignLeft | Qt::AlignVCenter, true);
  s.text(w / 2, y, w / 2, 5, QStringLiteral("/iznosi u kunama s lipama/"), 8, Qt::AlignRight | Qt::AlignVCenter);
  y += 6;

  // Columns: their widths in mm, the amounts last, the first of them wider.
  struct Col {
    double width;
    QString heading;
  };
  // A width of 0 marks the one column that takes whatever width the fixed columns leave.
  const Col cols[] = {
      {11, QStringLiteral("Red. broj")},
      {31, QStringLiteral("MBG osiguranika")},
      {0, QStringLiteral("Prezime i ime osiguranika")},
      {15, QStringLiteral("Šifra općine/ grada rada")},
      {15, QStringLiteral("Osnova obračuna")},
      {20, QStringLiteral("Razdoblje obračuna s istom osnovom")},
      {27, QStringLiteral("Iznos obračunane plaće/naknade/drugog dohotka")},
      {25, QStringLiteral("Iznos osnovice za obračun doprinosa")},
      {25, QStringLiteral("Iznos obračunanog doprinosa za I. stup")},
      {25, QStringLiteral("Iznos obračunanog doprinosa za II. stup")},
      {25, QStringLiteral("Iznos isplaćene plaće/naknade/drugog dohotka")},
  };
  constexpr int n = sizeof(cols) / sizeof(cols[0]);
  // The fixed widths add up to 219 mm, so on a sheet 277 mm wide the name column would get 58 mm.
  double fixed = 0;
  for (const Col& c : cols) fixed += c.width;
  // The array holds n + 1 column edges, with x[0] = 0 and x[n] = w, so column i spans x[i] to x[i
  // + 1].
  double x[n + 1];
  x[0] = 0;
  for (int i = 0; i < n; ++i) x[i + 1] = x[i] + (cols[i].width > 0 ? cols[i].width : w - fixed);

  const double headH = 16, rowH = 10;
  for (int i = 0; i < n; ++i) {
    s.frame(x[i], y, x[i + 1] - x[i], headH);
    s.text(x[i] + 0.5, y + 0.5, x[i + 1] - x[i] - 1, headH - 1, cols[i].heading, 7,
           Qt::AlignCenter | Qt::TextWordWrap, false, 5);
  }
  // The column numbers of the paper form under the headings.
  y += headH;
  // The columns are numbered from 1 in a 4 mm strip.
  for (int i = 0; i < n; ++i) {
    s.frame(x[i], y, x[i + 1] - x[i], 4);
    s.text(x[i], y, x[i + 1] - x[i], 4, QString::number(i + 1), 6, Qt::AlignCenter);
  }
  y += 4;

  // Every one of the kRowsPerSheet rows is framed even when fewer rows are held, so a partial
  // sheet still shows the full empty grid. Filler rows are framed but left blank.
  for (int r = 0; r < kRowsPerSheet; ++r) {
    double ry = y + r * rowH;
    for (int i = 0; i < n; ++i) s.frame(x[i], ry, x[i + 1] - x[i], rowH);
    // Days share their column: "from" above "to".
    s.line(x[5] + (x[6] - x[5]) / 2, ry + 2, x[5] + (x[6] - x[5]) / 2, ry + rowH - 2, 0.15);
    if (r >= static_cast<int>(rows_.size()) || rows_[r].filler) continue;
    const PageBRow& row = rows_[r];
    const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // Cells are inset 1 mm on both sides, and their text is trimmed of surrounding blanks.
    auto cell = [&](int i, const std::string& v, int align, double pt = 9) {
      s.text(x[i] + 1, ry, x[i + 1] - x[i] - 2, rowH, q(v).trimmed(), pt, align, false, 5.5);
    };
    cell(0, row.number, right);
    cell(1, row.mbg, left);
    cell(2, row.name, left);
    cell(3, row.municipality, Qt::AlignCenter);
    cell(4, row.basis, Qt::AlignCenter);
    // Column 5 is split at its midpoint: the "from" value fills the left half and the "to" value
    // the right half, both centred and untrimmed.
    double mid = x[5] + (x[6] - x[5]) / 2;
    s.text(x[5], ry, mid - x[5], rowH, q(row.from), 9, Qt::AlignCenter);
    s.text(mid, ry, x[6] - mid, rowH, q(row.to), 9, Qt::AlignCenter);
    // row.amounts[0..4] go into columns 6 to 10 at a slightly smaller size.
    for (int k = 0; k < 5; ++k) cell(6 + k, row.amounts[k], right, 8.5);
  }
  y += kRowsPerSheet * rowH + 6;

  // The signature stays well inside the sheet: y is about 171 of 190 mm here.
  s.text(4, y + 3, 20, 6, QStringLiteral("M.P."), 10, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(w - 120, y + 8, w - 10, y + 8);
  s.text(w - 125, y + 9, 120, 5, QStringLiteral("(POTPIS OVLAŠTENE OSOBE OBVEZNIKA PODNOŠENJA PODATAKA)"), 7.5,
         Qt::AlignCenter);
  // Emptying the buffer lets row() compare the next incoming row with the first row of a new
  // sheet.
  rows_.clear();
}

}  // namespace kdm::print
