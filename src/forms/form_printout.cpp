/*
 * Turns a stored form into the texts of its printed pages and prepares the page-B print file. Page
 * A comes straight from one TBOBRAZA row through pageAPrint, either for one form or for each entry
 * of TBTMPDAT. Page B takes two steps. First, fillPrintFile empties TBOSIGU1 and copies the form's
 * TBOSIGUR rows into it, with filler rows up to whole sheets. Then readPageB reads them back in
 * JMBG or name order and hands each formatted row to a sink. printPageB runs both steps under one
 * RunUnit hold on TBOSIGU1, so no other printout can empty the file between them.
 */
#include "forms/form_printout.h"

#include <vector>

#include "data/picture.h"
#include "data/run_unit.h"
#include "forms/page_a.h"
#include "platform/text.h"

namespace kdm {
namespace {

// The pictures of the paper form, parsed once.
struct Pictures {
  Picture n05 = *parsePicture("N05"), n02 = *parsePicture("N02"), n4 = *parsePicture("n4");
  Picture amountA = *parsePicture("N_12`2"), amountB = *parsePicture("N-12.`2");
};
const Pictures& pic() {
  static const Pictures p;
  return p;
}

// The characters of `text` in its boxes: blank-padded or cut to `boxes`.
std::string boxes(std::string_view text, std::size_t n) { return fitWidth(text, n); }

// Assigns each field that KDM_FIELDS_TBOSIGUR lists, by name, so the print row carries the stored
// row's values.
void copyRow(const TBOSIGUR& from, TBOSIGU1& to) {
#define KDM_COPY_FIELD(name, type, width, scale) to.name = from.name;
  KDM_FIELDS_TBOSIGUR(KDM_COPY_FIELD)
#undef KDM_COPY_FIELD
}

// A filler is recognised by its first eleven characters alone; the two counting digits after them
// are not compared.
bool isFiller(std::string_view jmbg) { return jmbg.substr(0, 11) == kFillerJmbg; }

}  // namespace

PageAPrint pageAPrint(const TBOBRAZA& a, bool withControlNumber) {
  PageAPrint p;
  // Padded to seven characters so the offsets below exist. With "0072012" the character at offset
  // 3 is "2", so the identifier prints as "2012"; with "0070345" it prints as "345 ".
  std::string id = fitWidth(a.IDENTIFIKATOR, 7);
  // A sequence below 1000 leaves a zero in character 4: the serial then
  // fills the first three boxes.
  p.identifier = midChars(id, 3, 1) != "0" ? std::string(midChars(id, 3, 4)) : std::string(midChars(id, 4, 3)) + " ";
  p.month = boxes(a.OBRMJE, 2);
  p.year = boxes(a.OBRGOD, 4);
  p.type = boxes(a.VRSUPLA, 2);
  p.persons = format(pic().n05, std::int64_t{a.BROJOSIG});
  p.pages = withControlNumber ? std::string(5, ' ') : format(pic().n05, std::int64_t{a.BROJSTRANA});
  p.mb01 = sameText(a.MB01, "00000000") ? std::string(8, ' ') : boxes(a.MB01, 8);
  p.mb02 = sameText(a.MB02, "0000") ? std::string(4, ' ') : boxes(a.MB02, 4);
  p.mbg = sameText(a.JMBG, "0000000000000") ? std::string(13, ' ') : boxes(a.JMBG, 13);
  p.name = std::string(trimRight(a.NAZIV));
  p.address = std::string(trimRight(a.ADRESA));
  p.obligorType = boxes(a.VRSTOBVEZNIKA, 2);
  const Decimal amounts[] = {a.IZNOS7, a.IZNOS8, a.IZNOS9, a.IZNOS10, a.IZNOS11};
  for (int i = 0; i < 5; ++i) p.amounts[i] = format(pic().amountA, amounts[i]);
  if (sameText(a.GODPLA, "0000")) {
    p.payYear = std::string(4, ' ');
    p.payMonth = std::string(2, ' ');
  } else {
    p.payYear = boxes(a.GODPLA, 4);
    p.payMonth = boxes(a.MJEPLA, 2);
  }
  // Padded to 43 characters so the four groups at offsets 0, 11, 22 and 33 exist; the characters
  // at offsets 10, 21 and 32 are never printed.
  std::string control = fitWidth(a.KONZNAK, 43);
  for (int i = 0; i < 4; ++i)
    p.control[i] = withControlNumber ? std::string(midChars(control, 11 * i, 10)) : std::string(10, ' ');
  return p;
}

bool Astrana01(Globals& GLO, DataStore& store, const PageASink& page, Reporter& out) {
  // Read before readPageA, because setPageAGlobals sets GLO.IspisKB back to "D"; reading it
  // afterwards would always print the control number.
  const bool withControl = GLO.IspisKB != "N";
  TBOBRAZA a;
  bool found = readPageA(GLO, store, a, out);
  // Reset even when the form is missing, so the next printout starts with the control number
  // again.
  GLO.IspisKB = "D";
  if (!found) return false;
  page(pageAPrint(a, withControl));
  return true;
}

bool Astrana01VisePuta(const Globals& GLO, DataStore& store, const PageASink& page, Reporter& out) {
  const bool withControl = GLO.IspisKB != "N";
  File<TBTMPDAT> list(store);
  File<TBOBRAZA> a(store);
  if (Error e = list.open()) {
    out.message("Greška kod otvaranja TBTMPDAT " + e.text);
    return false;
  }
  if (Error e = a.open()) {
    out.message("Greška kod otvaranja TBOBRAZA " + e.text);
    return false;
  }
  // The progress total counts the list entries, and each entry is one step whether or not it
  // prints.
  const std::int64_t total = list.count();
  std::int64_t done = 0, printed = 0;
  list.setStart("KEYIDENTIKATOR");
  while (!list.next()) {
    out.progress(++done, total);
    a.clear();
    // The list's identifier goes into KONVEZA, the field this lookup and readPageA fill before
    // getting by KEYIDENTIKATOR.
    a.rec.KONVEZA = list.rec.IDENTIFIKATOR;
    if (a.get("KEYIDENTIKATOR")) {
      out.message("Nema obrasca " + std::string(trimRight(list.rec.IDENTIFIKATOR)) + " za firmu " +
                  padLeft(std::to_string(list.rec.FIRMA), 3, '0'));
      continue;
    }
    ++printed;
    // A false from the sink ends the whole run with false, even after pages have printed.
    if (!page(pageAPrint(a.rec, withControl))) return false;
  }
  // This message comes only for an empty list; a list whose forms are all gone has already been
  // reported entry by entry.
  if (printed == 0 && done == 0) out.message("Nema obrazaca za ispis: popis obrađenih obveznika je prazan");
  return printed > 0;
}

namespace {

// Two page-B printouts never fill or read the print file at once.
bool holdPrintFile(RunUnit& run, Reporter& out) {
  if (Error e = run.hold({"TBOSIGU1"})) {
    out.message(e.text);
    return false;
  }
  return true;
}

bool fillPrintFile(Globals& GLO, DataStore& store, bool alphabetical, Reporter& out) {
  TBOBRAZA form;
  if (!readPageA(GLO, store, form, out)) return false;
  File<TBOSIGUR> osi(store);
  File<TBOSIGU1> osi2(store);
  if (Error e = osi.open()) {
    out.message("Greška kod otvaranja TBOSIGUR " + e.text);
    return false;
  }
  if (Error e = osi2.open(OpenMode::Exclusive)) {
    out.message("Greška kod otvaranja TBOSIGU1 " + e.text);
    return false;
  }
  Transaction tx(store.db());
  // Emptied inside the same transaction as the copying, so at commit the file holds only this
  // form's rows.
  if (Error e = osi2.empty()) {
    out.message("Greška kod pražnjenja TBOSIGU1 " + e.text);
    return false;
  }
  auto add = [&] {
    osi2.setRowid(0);
    if (Error e = osi2.add()) {
      out.message("Greška kod upisa TBOSIGU1 " + e.text);
      return false;
    }
    return true;
  };
  std::int64_t rows = 0;
  osi.rec.KONVEZA = GLO.KonVeza;
  osi.set("KEYOBRGODMJE");
  // Reads from the key start at GLO.KonVeza until the first row of another form.
  while (!osi.next() && sameText(osi.rec.KONVEZA, GLO.KonVeza)) {
    copyRow(osi.rec, osi2.rec);
    if (!add()) return false;
    // No total is known while copying, so progress is reported every thousand rows with a total of
    // 0.
    if (++rows % 1000 == 0) out.progress(rows, 0);
  }
  // Example: 25 rows leave 1 over twelve, so fillers 01 to 11 are added and rows ends at 36. A
  // form with no rows gets no fillers here.
  for (int pad = 1; rows % kRowsPerSheet != 0; ++pad, ++rows) {
    osi2.rec = TBOSIGU1{};
    osi2.rec.IDENTIFIKATOR = GLO.Identifikator;
    osi2.rec.KONVEZA = GLO.KonVeza;
    osi2.rec.JMBG = kFillerJmbg + padLeft(std::to_string(pad), 2, '0');
    if (alphabetical) osi2.rec.PREZIME = "ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ";
    if (!add()) return false;
  }
  if (Error e = tx.commit()) {
    out.message("Greška kod upisa TBOSIGU1 " + e.text);
    return false;
  }
  // Runs only after the commit and sets the heading globals from the form read at the start.
  setPageAGlobals(GLO, form);
  return true;
}

}  // namespace

bool preparePageB(Globals& GLO, DataStore& store, bool alphabetical, Reporter& out) {
  RunUnit run(store);
  return holdPrintFile(run, out) && fillPrintFile(GLO, store, alphabetical, out);
}

bool printPageB(Globals& GLO, DataStore& store, bool alphabetical, PageBSink& sink, Reporter& out) {
  // Filling and reading happen inside one call of work, so a single hold covers both.
  return holdingPrintFile(store, out, [&] {
    return fillPrintFile(GLO, store, alphabetical, out) && readPageB(GLO, store, alphabetical, sink, out);
  });
}

bool holdingPrintFile(DataStore& store, Reporter& out, const std::function<bool()>& work) {
  RunUnit run(store);
  return holdPrintFile(run, out) && work();
}

// Stops at the first row the target sink refuses, as a live reading would.
void CollectedPageB::replay(PageBSink& to) const {
  to.begin(head);
  for (const PageBRow& r : rows)
    if (!to.row(r)) return;
}

bool readPageB(const Globals& GLO, DataStore& store, bool alphabetical, PageBSink& sink, Reporter& out) {
  File<TBOSIGU1> osi2(store);
  if (Error e = osi2.open()) {
    out.message("Greška kod otvaranja TBOSIGU1 " + e.text);
    return false;
  }
  const std::int64_t total = osi2.count();
  sink.begin({fitWidth(GLO.IdObrasca, 4), fitWidth(GLO.MbObveznika, 13)});
  osi2.rec.KONVEZA = GLO.KonVeza;
  osi2.set(alphabetical ? "KEYPREZIME" : "KEYOBRGODMJE");

  std::int64_t emitted = 0;
  auto emit = [&](PageBRow& r) {
    // Example: the thirteenth row is emitted while emitted is 12, so it lands on sheet 2.
    r.sheet = static_cast<int>(emitted / kRowsPerSheet) + 1;
    ++emitted;
    out.progress(emitted, total);
    return sink.row(r);
  };
  // The fillers are held back and come last, whatever their names and
  // numbers sort like.
  int fillers = 0;
  std::string previous;
  int person = 0;
  while (!osi2.next() && sameText(osi2.rec.KONVEZA, GLO.KonVeza)) {
    const TBOSIGU1& o = osi2.rec;
    if (isFiller(o.JMBG)) {
      ++fillers;
      continue;
    }
    PageBRow r;
    // Consecutive rows with the same JMBG share one number. The person == 0 test still numbers the
    // first row when its JMBG is empty and so equals the initial previous.
    if (o.JMBG != previous || person == 0) r.number = format(pic().n4, std::int64_t{++person});
    else r.number = std::string(4, ' ');
    previous = o.JMBG;
    r.mbg = fitWidth(o.JMBG, 13);
    r.name = std::string(trimRight(o.PREZIME));
    r.municipality = fitWidth(o.OPCINA, 4);
    r.basis = fitWidth(o.OSNOVA1, 2) + fitWidth(o.OSNOVA3, 1);
    r.from = format(pic().n02, std::int64_t{o.OBRRAZD1});
    r.to = format(pic().n02, std::int64_t{o.OBRRAZD2});
    const Decimal amounts[] = {o.IZNOS7, o.IZNOS8, o.IZNOS9, o.IZNOS10, o.IZNOS11};
    for (int i = 0; i < 5; ++i) r.amounts[i] = format(pic().amountB, amounts[i]);
    if (!emit(r)) return false;
  }
  // When fillPrintFile filled the file, persons plus fillers already make whole sheets; the loop
  // below then adds rows only for a form with no rows, giving it twelve fillers.
  for (int i = 0; i < fillers; ++i) {
    PageBRow r;
    r.filler = true;
    if (!emit(r)) return false;
  }
  // A form without rows still has its one B page.
  while (emitted == 0 || emitted % kRowsPerSheet != 0) {
    PageBRow r;
    r.filler = true;
    if (!emit(r)) return false;
  }
  return true;
}

}  // namespace kdm
