/*
 * Runs the input check. openInputCheck and the leave functions prepare and guard the window's
 * values, and checkPayrollFile performs the check. The run holds the staged payroll file and the
 * three result files, stages and opens the payroll file, empties TBOSIGU2 and TBOSIGU3, then reads
 * every line. Each line goes to TBOSIGU3 as it was read; a line that the selection picks and the
 * LineChecker does not mark also goes to TBOSIGU2, with the checker's amounts. The counts and the
 * window's values are left in ImportResult for the caller.
 */
#include "import/input_check.h"

#include "checks/checks.h"
#include "data/run_unit.h"
#include "platform/fault.h"
#include "forms/form_creation.h"
#include "import/line_checks.h"
#include "import/payroll_file.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "app/parameters.h"

namespace kdm {
namespace {

// Both openInputCheck and checkPayrollFile refuse with this message when the authorised person's
// MBG is still the placeholder.
const char* kRefusal = "Ispravite podatke o ovlaštenoj osobi.| Ispravak izvršite kroz Servisi/Aplikacijski parametri";

// Pads a count on the left to width 5 for the status line.
std::string n5(std::int64_t n) { return padLeft(std::to_string(n), 5); }

// Opens a working file exclusively and empties it; failures are reported
// and the run goes on with the file as it could be opened.
void openEmptied(RecordFile& file, const std::string& diskName, Reporter& out) {
  // A true result from the exclusive open counts as failure: it is reported, and the shared open
  // follows.
  if (file.open(OpenMode::Exclusive)) {
    out.message("Greška pri otvaranju " + diskName);
    file.open(OpenMode::Shared);
  }
  // Emptying runs even when neither open succeeded; a failure is only reported.
  if (file.empty()) out.message("Greška pri pražnjenju " + diskName);
}

// The fields of TBOSIGU2 and TBOSIGU3, which share their layout.
struct ImportedFields {
  // These indexes are taken once from TBOSIGU2's layout and used for TBOSIGU3 records as well.
  // IZNOS7 to IZNOS11 must be consecutive, because fillRest counts on from IZNOS7.
  int JMBG, PREZIME, OPCINA, CLANDN, OSNOVA1, OSNOVA3, OBRRAZD1, OBRRAZD2, IZNOS7, GODOBRA, OBRMJE, VRSUPL;
  explicit ImportedFields(const LabelDef& d)
      : JMBG(d.fieldIndex("JMBG")), PREZIME(d.fieldIndex("PREZIME")), OPCINA(d.fieldIndex("OPCINA")),
        CLANDN(d.fieldIndex("CLANDN")), OSNOVA1(d.fieldIndex("OSNOVA1")), OSNOVA3(d.fieldIndex("OSNOVA3")),
        OBRRAZD1(d.fieldIndex("OBRRAZD1")), OBRRAZD2(d.fieldIndex("OBRRAZD2")), IZNOS7(d.fieldIndex("IZNOS7")),
        GODOBRA(d.fieldIndex("GODOBRA")), OBRMJE(d.fieldIndex("OBRMJE")), VRSUPL(d.fieldIndex("VRSUPL")) {}

  // The person's text fields and the days, as the line has them.
  void fillFromLine(Record& r, const TBUPLATE& line) const {
    // Reset so that the Record, reused for every line, carries no row identity from the previous
    // add.
    r.rowid = 0;
    r.setText(JMBG, std::string(trimRight(line.JMBG)));
    r.setText(PREZIME, std::string(trimRight(line.PREZIME)));
    r.setText(OPCINA, std::string(trimRight(line.OPCINA)));
    r.setText(CLANDN, std::string(trimRight(line.CLANDN)));
    r.setText(OSNOVA1, std::string(trimRight(line.OSNOVA1)));
    r.setText(OSNOVA3, std::string(trimRight(line.OSNOVA3)));
    r.setInteger(OBRRAZD1, fieldNumber(line.OBRRAZD1));
    r.setInteger(OBRRAZD2, fieldNumber(line.OBRRAZD2));
  }
  void fillRest(Record& r, const Amounts& amounts, int year, int month, std::string_view vrsUpl) const {
    // Puts amounts[0] to amounts[4] into IZNOS7 to IZNOS11 by counting on from the index of
    // IZNOS7.
    for (int i = 0; i < 5; ++i) r.setDecimal(IZNOS7 + i, amounts[i]);
    r.setInteger(GODOBRA, year);
    r.setInteger(OBRMJE, month);
    r.setText(VRSUPL, std::string(trimRight(vrsUpl)));
  }
};

}  // namespace

bool openInputCheck(Globals& GLO, DataStore& store, InputCheckWindow& w, Reporter& out) {
  APLPARAM apl;
  // The run is refused only when the parameters could be read and hold the placeholder; if the
  // read fails, the window opens with apl as it was constructed.
  if (readParameters(store, apl) && apl.JMBG == kPlaceholderJmbg) {
    out.message(kRefusal);
    return false;
  }
  w.file = apl.ULAZDIR;
  // The obligor and payment type start cleared, and both year fields and both month fields start
  // at today's year and month.
  GLO.Firma = 0;
  GLO.VrsUpl = "0";
  w.dayFrom = w.dayTo = 0;
  Date now = today();
  w.year = w.payYear = static_cast<std::int16_t>(now.year());
  w.month = w.payMonth = static_cast<std::int16_t>(now.month());
  return true;
}

bool chooseCheckObligor(Globals& GLO, DataStore& store, InputCheckWindow& w, std::int16_t number) {
  File<TBPOSLOD> pos(store);
  pos.rec.REDBROJ = number;
  // A true result from open or get is failure, and then neither the globals nor the window change.
  if (pos.open() || pos.get("KEYREDBROJ")) return false;
  GLO.Firma = pos.rec.REDBROJ;
  GLO.ZadBroj = pos.rec.IDENTIFIKATOR;
  // GLO.VrsObv and GLO.VO both take the obligor's type.
  GLO.VrsObv = GLO.VO = pos.rec.VRSTOBVEZNIKA;
  w.MB01 = pos.rec.MB01;
  w.MB02 = pos.rec.MB02;
  w.JMBG = pos.rec.JMBG;
  return true;
}

bool leaveCheckYearField(const std::string& typed, Reporter& out) {
  // Only the length of the trimmed text is checked: "24" is refused, and "0024" passes.
  if (trim(typed).size() < 4) {
    out.message("Greška. Godina mora biti 4-znamenkasta");
    out.focus("LOC:ObrGodina");
    return false;
  }
  return true;
}

bool leaveCheckMonthField(const Globals& GLO, const InputCheckWindow& w, Reporter& out) {
  if (w.month > 12) {
    out.message("Pogrešna oznaka mjeseca");
    out.focus("LOC:ObrMjesec");
    return false;
  }
  // Payment types 03, 05 and 06 allow only month 0. GLO.VrsUpl is compared exactly, so "3" does
  // not match "03".
  if ((GLO.VrsUpl == "03" || GLO.VrsUpl == "05" || GLO.VrsUpl == "06") && w.month > 0) {
    out.message("Za uplate 03 05 i 06 mjesec mora biti = 00");
    out.focus("LOC:ObrMjesec");
    return false;
  }
  return true;
}

bool leaveCheckDayField(Globals& GLO, const InputCheckWindow& w, std::int16_t day, Reporter& out) {
  // Days are checked only for months 1 to 12; with month 0, any day passes.
  if (w.month > 0 && w.month <= 12 && !DayInMonthCheck(GLO, w.year, w.month, day)) {
    out.message("Pogrešan dan");
    return false;
  }
  return true;
}

void closeImportWindow(Globals& GLO) {
  // Clears the obligor and payment type that openInputCheck set, and the days too; ZadBroj and
  // VrsObv keep their values.
  GLO.Firma = 0;
  GLO.VrsUpl = "0";
  GLO.DanOd = GLO.DanDo = 0;
}

bool checkPayrollFile(Globals& GLO, DataStore& store, const InputCheckWindow& w, ImportResult& result, Reporter& out) {
  // Reset first, so a refused run leaves the result as a value-initialised ImportResult.
  result = ImportResult{};
  APLPARAM apl;
  readParameters(store, apl);
  // Checked again at run time, and here even when the parameters could not be read.
  if (apl.JMBG == kPlaceholderJmbg) {
    out.message(kRefusal);
    return false;
  }
  // Another run on the staged file or the result files is refused before
  // anything changes.
  RunUnit run(store);
  if (Error e = run.hold({"TBUPLATE", "TBOSIGU2", "TBOSIGU3", "TBGRESKE"})) {
    out.message(e.text);
    return false;
  }
  // Everything the run changes, the emptied error list included, is one
  // unit: a run its user stops halfway leaves the store as it was, while a
  // run the checks refuse keeps the list emptied.
  if (Error e = run.begin()) {
    out.message("Greška " + std::to_string(e.code) + " " + e.text);
    return false;
  }
  // Every exit after begin goes through ended, which commits the unit; a commit error turns the
  // result into false.
  auto ended = [&](bool done) {
    if (Error e = run.commit()) {
      out.message("Greška " + std::to_string(e.code) + " " + e.text);
      return false;
    }
    return done;
  };
  FindingList findings(store);
  findings.begin(out);
  // A year under 1000 gets both messages. Only the next check stops the run: 2004 stops with the
  // second message, and 2005 goes on.
  if (w.year < 1000) out.message("Greška. Godina mora biti 4-znamenkasta");
  if (w.year < 2005) {
    out.message("Greška. Godina mora biti veća od 2004");
    out.focus("LOC:ObrGodina");
    return ended(false);
  }
  if (w.month > 12) {
    out.message("Pogrešna oznaka mjeseca");
    out.focus("LOC:ObrMjesec");
    return ended(false);
  }
  // Each step reports its own failure, and ended still commits, so the emptied findings list is
  // kept.
  if (!stagePayrollFile(store, w.file, out)) return ended(false);
  PayrollReader reader;
  if (!openStagedPayroll(store, reader, out)) return ended(false);
  TBPOSLOD pos;
  if (!readImportObligor(store, GLO.Firma, pos, out)) return ended(false);
  CodeTables tables;
  if (Error e = tables.load(store)) {
    out.message("Greška " + std::to_string(e.code) + " " + e.text);
    return ended(false);
  }

  out.status("Malo strpljenja. Radim...");
  // Covers the emptying of both files and every row added to them, up to the commit after the
  // loop.
  Transaction tx(store.db());
  RecordFile osi2(store, "TBOSIGU2"), osi3(store, "TBOSIGU3");
  openEmptied(osi2, "TBOSIGU2.DAT", out);
  openEmptied(osi3, "TBOSIGU3.DAT", out);
  const ImportedFields f(osi2.def());
  Record r2 = osi2.blank(), r3 = osi3.blank();

  PayrollSelection selection;
  selection.obligor = PayrollObligor::of(pos);
  selection.year = w.year;
  selection.month = w.month;
  selection.dayFrom = w.dayFrom;
  selection.dayTo = w.dayTo;
  selection.type = linePaymentType(GLO.VrsUpl);
  LineChecker checker(CheckRun::InputCheck, tables, GLO);
  checker.choose(GLO.VO, pos.VRSTOBVEZNIKA, GLO.VrsUpl, w.year, w.month);

  TBUPLATE line;
  std::string previousJmbg;
  Amounts remembered{};
  bool allLinesStored = true;
  // These point into `line`, so each amount is read from the line that reader.next has just
  // filled.
  const std::string* amountFields[] = {&line.IZNOS7, &line.IZNOS8, &line.IZNOS9, &line.IZNOS10, &line.IZNOS11};
  // The checker asks for remembered amounts by column, 0 to 4.
  auto rememberedOf = [&](int column) { return remembered[column]; };
  auto sink = [&](const std::string& text) { findings.add(line, text, out); };

  while (reader.next(line)) {
    ++result.read;
    out.progress(reader.bytesRead(), reader.size());
    Amounts amounts{};
    // An amount that payrollAmount cannot read stays 0.
    for (int i = 0; i < 5; ++i)
      if (auto a = payrollAmount(*amountFields[i])) amounts[i] = *a;

    f.fillFromLine(r3, line);
    f.fillRest(r3, amounts, w.year, w.month, line.VRSTAUPLA);
    // Only the first failed write to TBOSIGU3 is reported; later failures are silent.
    if (Error e = osi3.add(r3); e && allLinesStored) {
      out.message("Greška kod upisa " + std::to_string(e.code));
      allLinesStored = false;
    }

    // Remembered amounts carry over only between consecutive lines of one MBG, and a new MBG
    // clears them. Only positive amounts replace a remembered one, so a 0 keeps the earlier value,
    // and the current line's own positive amounts count before the line is checked.
    if (line.JMBG != previousJmbg) remembered = {};
    for (int i = 0; i < 5; ++i)
      if (amounts[i] > Decimal()) remembered[i] = amounts[i];
    previousJmbg = line.JMBG;

    // Lines that are not selected have still gone to TBOSIGU3 and still updated the remembered
    // amounts.
    if (!selection.selects(line)) continue;
    out.status("Formalna kontrola za = " + std::string(trimRight(line.PREZIME)));
    LineVerdict v = checker.check(line, rememberedOf, sink);
    // A marked line is counted and skipped; its findings have already gone through the sink.
    if (v.marked) {
      ++result.marked;
      continue;
    }
    f.fillFromLine(r2, line);
    // TBOSIGU2 takes the checker's amounts and the window's payment type, where TBOSIGU3 took the
    // line's own amounts and type.
    f.fillRest(r2, v.amounts, w.year, w.month, GLO.VrsUpl);
    // A failed write is reported, but the line still counts as accepted.
    if (Error e = osi2.add(r2)) out.message("Greška kod upisa " + std::to_string(e.code));
    ++result.accepted;
  }
  // A read error ends the loop but not the run, so the lines read so far are still committed.
  if (reader.error()) out.message("Greška kod čitanja TBUPLATE.DAT " + reader.error().text);
  Error e = faultPoint("payroll.check");
  // An error from the named fault point or from the commit makes the run return false, and the
  // unit is still committed through ended.
  if (!e) e = tx.commit();
  if (e) {
    out.message("Greška " + std::to_string(e.code) + " " + e.text);
    return ended(false);
  }

  // result.read counts every line read, whether selected or not.
  out.status("Ukupno obrađeno=" + n5(result.read));
  result.shown = true;
  result.MB = w.MB01;
  result.MBG = w.JMBG;
  result.dayFrom = w.dayFrom;
  result.dayTo = w.dayTo;
  result.type = GLO.VrsUpl;
  result.year = w.year;
  result.month = w.month;
  return ended(true);
}

}  // namespace kdm
