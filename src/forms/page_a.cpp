/*
 * Reads, chooses and deletes page A of a form in TBOBRAZA, found by KONVEZA through the
 * KEYIDENTIKATOR key. readPageA passes the row to setPageAGlobals, which sets the globals the
 * printouts read.
 */
#include "forms/page_a.h"

#include "data/run_unit.h"
#include "platform/text.h"

namespace kdm {
namespace {

std::string number3(int n) { return padLeft(std::to_string(n), 3, '0'); }

// Characters 4-7 of an identifier: what follows the obligor's number.
std::string sequencePart(const std::string& identifier) { return std::string(midChars(fitWidth(identifier, 7), 3, 4)); }

}  // namespace

bool readPageA(Globals& GLO, DataStore& store, TBOBRAZA& a, Reporter& out) {
  File<TBOBRAZA> f(store);
  f.rec.KONVEZA = GLO.KonVeza;
  if (f.open() || f.get("KEYIDENTIKATOR")) {
    a = TBOBRAZA{};
    // The form is named from the globals, since no row was read; a failed open and a missing row
    // are reported alike.
    out.message("Nema obrasca " + sequencePart(GLO.Identifikator) + " za firmu " + number3(GLO.Firma));
    return false;
  }
  a = f.rec;
  setPageAGlobals(GLO, a);
  return true;
}

void setPageAGlobals(Globals& GLO, const TBOBRAZA& a) {
  GLO.IdObrasca = sequencePart(a.IDENTIFIKATOR);
  // Example: with no MBG, MB01 "12345678" and MB02 "0000" give "12345678 ".
  if (!isBlank(a.JMBG) && !sameText(a.JMBG, "0000000000000"))
    GLO.MbObveznika = std::string(trimRight(a.JMBG));
  else
    GLO.MbObveznika = a.MB01 + (sameText(a.MB02, "0000") ? std::string(" ") : a.MB02);
  GLO.IspisKB = "D";
}

void chooseForm(Globals& GLO, const TBOBRAZA& a) {
  GLO.Identifikator = a.IDENTIFIKATOR;
  // A year or month that is not all digits becomes 0.
  GLO.ObrGodina = static_cast<std::int16_t>(isDigits(a.OBRGOD) ? std::stoi(a.OBRGOD) : 0);
  GLO.ObrMjesec = static_cast<std::int16_t>(isDigits(a.OBRMJE) ? std::stoi(a.OBRMJE) : 0);
  GLO.KonVeza = a.KONVEZA;
}

bool deleteForm(DataStore& store, const std::string& konVeza, Reporter& out) {
  // A forming run rebuilds these files: the form is not deleted under it.
  RunUnit run(store);
  if (Error e = run.hold({"TBOBRAZA", "TBOSIGUR"})) {
    out.message(e.text);
    return false;
  }
  File<TBOBRAZA> a(store);
  a.rec.KONVEZA = konVeza;
  Error e = a.open();
  if (!e) e = a.get("KEYIDENTIKATOR");
  // Open, lookup and removal stop at the first error and share one message.
  if (!e) e = a.remove();
  if (e) {
    out.message("Greška kod brisanja TBOBRAZA: " + e.text);
    return false;
  }
  return true;
}

}  // namespace kdm
