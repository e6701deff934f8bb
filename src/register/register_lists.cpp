/*
 * Formats two fixed-width text listings into a ListingSink. The first lists all obligors in
 * REDBROJ order, three lines each. The second lists the employee rows of the obligor in GLO.Firma,
 * one line each, under a heading built from that obligor's details. Values are formatted through
 * display pictures parsed once in pic(), padded to their column widths by cell() and joined with
 * single spaces. readListing reads the records and hands each one to a callback; the rows
 * listing's callback returns false once REDBROJ leaves the obligor.
 */
#include "register/register_lists.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/picture.h"
#include "data/records.h"
#include "platform/text.h"

namespace kdm {

namespace {

// The display pictures of these lists, parsed once.
struct Pictures {
  Picture n02 = *parsePicture("N02"), n03 = *parsePicture("N03"), n04 = *parsePicture("N04");
  Picture n3 = *parsePicture("N3_"), amount = *parsePicture("n10.2");
  Picture s10 = *parsePicture("s10"), s11 = *parsePicture("s11"), s13 = *parsePicture("s13");
  Picture s25 = *parsePicture("s25"), s30 = *parsePicture("s30"), s36 = *parsePicture("s36");
  Picture s50 = *parsePicture("s50");
};
const Pictures& pic() {
  // A function-local static, so the pictures are parsed on the first call only, as C++ guarantees.
  static const Pictures p;
  return p;
}

// A column of a list: its heading and width; numbers stand right-aligned,
// their heading too.
struct Column {
  const char* header;
  std::size_t width;
  bool right = false;
};

std::string cell(const Column& c, std::string_view text) {
  return c.right ? padLeft(text, c.width) : padRight(text, c.width);
}

std::string headingLine(const std::vector<Column>& columns) {
  std::string line;
  for (const Column& c : columns) {
    // A single space goes between columns only, never before the first.
    if (!line.empty()) line += ' ';
    line += cell(c, c.header);
  }
  return line;
}

std::string joinCells(const std::vector<Column>& columns, const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) line += ' ';
    // values must hold an entry for every column, in the same order.
    line += cell(columns[i], values[i]);
  }
  return line;
}

// The identity number of an obligor as its lists show it: the MBG when one
// is given (the all-zeros stand-in too), else the MB and its second part.
std::string identityOf(const TBPOSLOD& pos) {
  if (!isBlank(pos.JMBG)) return std::string(trimRight(pos.JMBG));
  // MB01 fitted to 8 and MB02 to 4 with a space between make 13 characters, the width of the
  // MB/MBG column.
  return fitWidth(pos.MB01, 8) + " " + fitWidth(pos.MB02, 4);
}

// Obligor list: Rbr, MB/MBG, name; the address and telephone, then the
// e-mail and contact person, each on a line of its own under MB/MBG.
const std::vector<Column> kObligorColumns = {{"Rbr", 3, true}, {"MB/MBG", 13}, {"Naziv poslodavca", 50}};
constexpr std::size_t kObligorIndent = 4;
// 85 characters for the e-mail line, wider than the heading (3 + 1 + 13 + 1 + 50 = 68) and the
// address line (4 + 50 + 1 + 10 = 65).
constexpr std::size_t kObligorWidth = kObligorIndent + 30 + 1 + 50;  // e-mail and contact

// The columns add up to 132 characters plus 8 separating spaces, 140 in all; that total is the
// listing width set in PrintOsiguranici.
const std::vector<Column> kRowColumns = {{"MBG", 13},
                                         {"Prezime i ime", 36},
                                         {"Općina", 6},
                                         {"Osnov", 11},
                                         {"Razdoblje od - do", 25},
                                         {"Iznos plaće", 11, true},
                                         {"Osnovica", 11, true},
                                         {"I. stup", 11, true},
                                         {"II. stup", 11, true}};

std::string dayMonthYear(std::int64_t day, std::int64_t month, std::int64_t year) {
  return format(pic().n02, day) + "." + format(pic().n02, month) + "." + format(pic().n04, year) + ".";
}

std::vector<std::string> obligorLines(const TBPOSLOD& pos) {
  const std::string indent(kObligorIndent, ' ');
  return {joinCells(kObligorColumns, {format(pic().n3, std::int64_t{pos.REDBROJ}), format(pic().s13, identityOf(pos)),
                                      format(pic().s50, pos.NAZIV)}),
          indent + format(pic().s50, pos.ADRESA) + " " + format(pic().s10, pos.TELEFON),
          indent + format(pic().s30, pos.EMAIL) + " " + format(pic().s50, pos.KONTAKT)};
}

std::string rowLine(const TBZAPOSL& rad) {
  // Membership, OSNOVA1 fitted to 2, OSNOVA3 and OSNOVA4, each separated by a space: 8 characters
  // inside the 11-character Osnov column.
  const std::string basis = fitWidth(rad.CLANDN, 1) + " " + fitWidth(rad.OSNOVA1, 2) + " " + fitWidth(rad.OSNOVA3, 1) +
                            " " + fitWidth(rad.OSNOVA4, 1);
  const std::string period =
      dayMonthYear(rad.ODDANA, rad.MJEOBRA, rad.GODOBRA) + " - " + dayMonthYear(rad.DODANA, rad.MJEOBRA, rad.GODOBRA);
  return joinCells(kRowColumns, {format(pic().s13, rad.JMBG), format(pic().s36, rad.PREZIME), fitWidth(rad.OPCINA, 4),
                                 format(pic().s11, basis), format(pic().s25, period), format(pic().amount, rad.IZNOS7),
                                 format(pic().amount, rad.IZNOS8), format(pic().amount, rad.IZNOS9),
                                 format(pic().amount, rad.IZNOS10)});
}

}  // namespace

bool PrintPoslodavci(DataStore& store, ListingSink& sink, Reporter& out) {
  File<TBPOSLOD> pos(store);
  Error e = pos.open();
  // Reading from the start of KEYREDBROJ lists the obligors in number order.
  if (!e) e = pos.setStart("KEYREDBROJ");
  if (e) {
    out.message("Greška kod otvaranja TBPOSLOD " + e.text);
    return false;
  }
  ListingHead head;
  head.title = "POPIS POSLODAVACA";
  head.columns = {headingLine(kObligorColumns)};
  head.printedAt = printedAt();
  // The widest line wins: 85 from kObligorWidth rather than the 68 of the heading.
  head.width = static_cast<int>(std::max(charCount(head.columns[0]), kObligorWidth));
  sink.begin(head);

  return readListing(pos, sink, out, pos.count(), [&](const TBPOSLOD& rec) {
    sink.record(obligorLines(rec));
    return true;
  });
}

bool PrintOsiguranici(const Globals& GLO, DataStore& store, ListingSink& sink, Reporter& out) {
  File<TBPOSLOD> pos(store);
  if (Error e = pos.open()) {
    out.message("Greška kod otvaranja TBPOSLOD " + e.text);
    return false;
  }
  pos.rec.REDBROJ = GLO.Firma;
  // A missing obligor gets its own message naming the number; any other read error is reported
  // with the record layer's text.
  if (Error e = pos.get("KEYREDBROJ")) {
    if (e.kind() == ErrorCode::RecordNotFound)
      out.message("Ne postoji poslodavac pod rednim brojem " + format(pic().n03, std::int64_t{GLO.Firma}));
    else
      out.message("Greška kod čitanja TBPOSLOD " + e.text);
    return false;
  }

  File<TBZAPOSL> rad(store);
  Error e = rad.open();
  std::int64_t total = 0;
  if (!e) {
    rad.rec.REDBROJ = GLO.Firma;
    Record from = rad.raw().blank();
    toRecord(rad.rec, from);
    // Counts the KEYRBRFIRME entries from a record holding only the obligor's number, giving
    // readListing its total before reading starts.
    e = rad.raw().count(KeyRange{rad.raw().def().key("KEYRBRFIRME"), 1, from}, total);
  }
  // Positions the reads at the obligor's number, set into rad.rec above.
  if (!e) e = rad.set("KEYRBRFIRME");
  if (e) {
    out.message("Greška kod otvaranja TBZAPOSL " + e.text);
    return false;
  }

  ListingHead head;
  head.title = "O S I G U R A N I C I";
  head.heading = {std::string(trimRight(pos.rec.NAZIV)), std::string(trimRight(pos.rec.ADRESA)),
                  identityOf(pos.rec) + ",  tel:  " + std::string(trimRight(pos.rec.TELEFON)),
                  std::string(trimRight(pos.rec.KONTAKT)) + " " + std::string(trimRight(pos.rec.EMAIL))};
  head.columns = {headingLine(kRowColumns)};
  head.printedAt = printedAt();
  head.width = static_cast<int>(charCount(head.columns[0]));
  sink.begin(head);

  return readListing(rad, sink, out, total, [&](const TBZAPOSL& rec) {
    if (rec.REDBROJ != GLO.Firma) return false;  // past the obligor's rows
    sink.record({rowLine(rec)});
    return true;
  });
}

}  // namespace kdm
