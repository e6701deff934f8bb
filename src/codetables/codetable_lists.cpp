/*
 * Prints the code tables as listings. Each public Print function fills a ListDef with a title, a
 * key (or none, for the table's own order), a column heading, a width and a function that turns
 * one record into its printed lines. It then passes that ListDef to printList, which opens the
 * table, positions it, sends the heading to the ListingSink and hands over one entry per record
 * through readListing. printDescribed builds that definition for the four code-and-description
 * tables, wrapping each description with wrap; printCodeList picks a function by CodeList value,
 * and codeListFor finds that value from a table label and an order name.
 */
#include "codetables/codetable_lists.h"

#include <functional>
#include <string>
#include <vector>

#include "data/picture.h"
#include "data/records.h"
#include "platform/text.h"

namespace kdm {

namespace {

struct Pictures {
  // Parsed once, on the first call of pic(), and shared by every list.
  Picture s1 = *parsePicture("s1"), s2 = *parsePicture("s2"), s4 = *parsePicture("s4");
  Picture s40 = *parsePicture("s40"), n3 = *parsePicture("n3"), rate = *parsePicture("N5`2");
};
const Pictures& pic() {
  static const Pictures p;
  return p;
}

// Descriptions run up to 240 characters: they are wrapped into a column
// this wide.
constexpr std::size_t kDescriptionWidth = 70;

// `text` in lines of at most `width` characters, broken between words; a
// word longer than a line is cut. A blank text gives one blank line.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t used = 0;
  text = trim(text);
  // Words are taken one at a time from the left, and a word joins the current line only if it and
  // one blank still fit. With width 6, "ab cde fgh" gives "ab cde" and then "fgh" padded to 6.
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // Runs of blanks give empty words, which are skipped here, so they collapse to one blank.
    if (word.empty()) continue;
    std::size_t n = charCount(word);
    if (used > 0 && used + 1 + n <= width) {
      line += ' ';
      line += word;
      used += 1 + n;
      continue;
    }
    if (used > 0) lines.push_back(padRight(line, width));
    // A word wider than the line is cut into full-width pieces, and its rest starts the next line:
    // width 6 turns a 14-character word into two lines of 6 and a line beginning with the last 2.
    while (n > width) {
      lines.push_back(std::string(leftChars(word, width)));
      word = midChars(word, width, std::string_view::npos);
      n -= width;
    }
    line = std::string(word);
    used = n;
  }
  // The last line is kept even when blank, so a blank text still yields one line and callers can
  // index lines[0].
  if (used > 0 || lines.empty()) lines.push_back(padRight(line, width));
  return lines;
}

// How one list reads its table and lays out a record.
template <class T>
struct ListDef {
  const char* title;
  const char* key;  // nullptr: the table's own order
  std::vector<std::string> columns;
  int width;
  // One record's printed lines; there is more than one when a description wraps.
  std::function<std::vector<std::string>(const T&)> lines;
};

template <class T>
bool printList(DataStore& store, ListingSink& sink, Reporter& out, const ListDef<T>& def) {
  const std::string label = T::kLabel;
  File<T> file(store);
  Error e = file.open();
  // Without a key, the raw file is set to no key and reads records in the table's own order. A
  // failure to open or to position is reported with the label.
  if (!e) e = def.key ? file.setStart(def.key) : file.raw().set(static_cast<const KeyDef*>(nullptr));
  if (e) {
    out.message("Greška kod otvaranja " + label + " " + e.text);
    return false;
  }
  ListingHead head;
  head.title = def.title;
  head.columns = def.columns;
  head.printedAt = printedAt();
  head.width = def.width;
  sink.begin(head);

  // file.count() gives readListing the total, and the callback returns true to go on with the next
  // record.
  return readListing(file, sink, out, file.count(), [&](const T& rec) {
    sink.record(def.lines(rec));
    return true;
  });
}

// The four tables of a code and its description: the code in a column as
// wide as its heading, the description wrapped beside it.
template <class T>
bool printDescribed(DataStore& store, ListingSink& sink, Reporter& out, const char* title, const char* codeHeader,
                    const Picture& codePicture, const char* descriptionHeader) {
  // The code column is as wide as its heading: "Oznaka" gives 6, so the list is 6 + 1 + 70 = 77
  // wide and continuation lines are indented by 7 blanks.
  const std::size_t codeWidth = charCount(codeHeader);
  ListDef<T> def;
  def.title = title;
  def.key = "KEYSIFRA";
  def.columns = {padRight(codeHeader, codeWidth) + " " + padRight(descriptionHeader, kDescriptionWidth)};
  def.width = static_cast<int>(codeWidth + 1 + kDescriptionWidth);
  // codePicture refers to a member of the static object in pic(), so the reference stays valid
  // while the list prints.
  def.lines = [&codePicture, codeWidth](const T& rec) {
    std::vector<std::string> lines = wrap(rec.OPIS, kDescriptionWidth);
    lines[0] = padRight(format(codePicture, rec.SIFRA), codeWidth) + " " + lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) lines[i] = std::string(codeWidth + 1, ' ') + lines[i];
    return lines;
  };
  return printList(store, sink, out, def);
}

bool printMunicipalities(DataStore& store, ListingSink& sink, Reporter& out, const char* key) {
  ListDef<TBOPCINE> def;
  def.title = "ŠIFARNIK - OPĆINE I GRADOVI";
  def.key = key;
  def.columns = {"Rbr Oznaka Grad Naziv općine ili grada"};
  // Columns 3, 6, 4 and 40 wide, with single blanks between them: 55 in all.
  def.width = 3 + 1 + 6 + 1 + 4 + 1 + 40;
  def.lines = [](const TBOPCINE& opc) {
    return std::vector<std::string>{format(pic().n3, std::int64_t{opc.REDBROJ}) + " " +
                                    padRight(format(pic().s4, opc.SIFRA), 6) + " " +
                                    padRight(format(pic().s1, opc.GRAD), 4) + " " + format(pic().s40, opc.NAZIV)};
  };
  return printList(store, sink, out, def);
}

}  // namespace

bool PrintVrsteObveznika(DataStore& store, ListingSink& sink, Reporter& out) {
  return printDescribed<TBVRSOBV>(store, sink, out, "ŠIFARNIK - VRSTE OBVEZNIKA", "Oznaka", pic().s2,
                                  "Vrsta obveznika - poslodavca");
}

bool PrintVrsteUplata(DataStore& store, ListingSink& sink, Reporter& out) {
  return printDescribed<TBVRSUPL>(store, sink, out, "ŠIFARNIK - VRSTE OBRAČUNA ISPRAVKA", "Oznaka", pic().s2,
                                  "Vrsta obračuna/ispravka");
}

bool PrintOsnovOsiguranja(DataStore& store, ListingSink& sink, Reporter& out) {
  return printDescribed<TBOSNOBR>(store, sink, out, "ŠIFARNIK - OSNOV OSIGURANJA", "Šifra", pic().s2,
                                  "Osnov osiguranja");
}

bool PrintStaza(DataStore& store, ListingSink& sink, Reporter& out) {
  return printDescribed<TBOZNSTA>(store, sink, out, "ŠIFARNIK - STAŽ S UVEĆANIM TRAJANJEM", "Oznaka", pic().s1,
                                  "Vrsta staža s uvećanim trajanje");
}

bool PrintObracunskiKoeficijenti(DataStore& store, ListingSink& sink, Reporter& out) {
  // The codes take 12 characters under a heading of 15; each pillar's two
  // rates (from and on the pay) stand under its heading.
  ListDef<TBSTOPE> def;
  def.title = "OBRAČUNSKI KEFICIJENTI";
  def.key = "KEYOSNOV";
  def.columns = {"VU VO OO B ČLAN  " + padRight("MO I. STUP", 11) + "  " + "MO II. STUP"};
  def.width = 15 + 2 + 11 + 2 + 11;
  def.lines = [](const TBSTOPE& sto) {
    // The five codes, fitted to 2, 2, 2, 1 and 1 characters with blanks between, take 12
    // characters and are padded to the 15 of the heading.
    const std::string codes = fitWidth(sto.VRSTOBRACUNA, 2) + " " + fitWidth(sto.VRSTAOBVEZNIKA, 2) + " " +
                              fitWidth(sto.OSNOVOBRA, 2) + " " + fitWidth(sto.STAZ, 1) + " " + fitWidth(sto.CLANDN, 1);
    return std::vector<std::string>{padRight(codes, 15) + "  " + format(pic().rate, sto.PRVISTUP1) + " " +
                                    format(pic().rate, sto.PRVISTUP2) + "  " + format(pic().rate, sto.DRUGISTUP1) +
                                    " " + format(pic().rate, sto.DRUGISTUP2)};
  };
  return printList(store, sink, out, def);
}

bool PrintOpcine1(DataStore& store, ListingSink& sink, Reporter& out) {
  return printMunicipalities(store, sink, out, "KEYREDB");
}

bool PrintOpcine2(DataStore& store, ListingSink& sink, Reporter& out) {
  return printMunicipalities(store, sink, out, nullptr);
}

bool PrintOpcine3(DataStore& store, ListingSink& sink, Reporter& out) {
  return printMunicipalities(store, sink, out, "KEYNAZIV");
}

// The switch handles every enumerator; the final false is reached only by a value outside them.
bool printCodeList(CodeList which, DataStore& store, ListingSink& sink, Reporter& out) {
  switch (which) {
    case CodeList::VrsteObveznika:
      return PrintVrsteObveznika(store, sink, out);
    case CodeList::VrsteUplata:
      return PrintVrsteUplata(store, sink, out);
    case CodeList::OsnovOsiguranja:
      return PrintOsnovOsiguranja(store, sink, out);
    case CodeList::Staza:
      return PrintStaza(store, sink, out);
    case CodeList::ObracunskiKoeficijenti:
      return PrintObracunskiKoeficijenti(store, sink, out);
    case CodeList::Opcine1:
      return PrintOpcine1(store, sink, out);
    case CodeList::Opcine2:
      return PrintOpcine2(store, sink, out);
    case CodeList::Opcine3:
      return PrintOpcine3(store, sink, out);
  }
  return false;
}

// Both arguments are uppercased, and an empty order or NUMBER means by number. ("tbopcine",
// "name") gives Opcine3, while ("TBSTOPE", "file") gives nothing, because only TBOPCINE has other
// orders.
std::optional<CodeList> codeListFor(std::string_view table, std::string_view order) {
  const std::string t = upper(table), o = upper(order);
  const bool byNumber = o.empty() || o == "NUMBER";
  if (t == "TBOPCINE") {
    if (byNumber) return CodeList::Opcine1;
    if (o == "FILE") return CodeList::Opcine2;
    if (o == "NAME") return CodeList::Opcine3;
    return std::nullopt;
  }
  if (!byNumber) return std::nullopt;
  if (t == "TBVRSOBV") return CodeList::VrsteObveznika;
  if (t == "TBVRSUPL") return CodeList::VrsteUplata;
  if (t == "TBOSNOBR") return CodeList::OsnovOsiguranja;
  if (t == "TBOZNSTA") return CodeList::Staza;
  if (t == "TBSTOPE") return CodeList::ObracunskiKoeficijenti;
  return std::nullopt;
}

}  // namespace kdm
