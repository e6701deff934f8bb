/*
 * Field checks and lookups for the code tables. Each check that refuses shows a message, focuses
 * the field at fault through the Reporter and answers false. The duplicate check and the text
 * lookup read the store by key and never change the caller's record.
 */
#include "codetables/codetables.h"

#include "checks/checks.h"
#include "platform/text.h"

namespace kdm {

bool leaveCalculationTypeCode(const TBVRSUPL& vup, Reporter& out) {
  // Only trailing blanks are dropped before counting, so "1 " has one character and is refused,
  // while " 1" keeps its leading blank and passes.
  if (charCount(trimRight(vup.SIFRA)) < 2) {
    out.message("Greška. Šifra mora sadržavati 2 (dva) znaka");
    out.focus("VUP:SIFRA");
    return false;
  }
  return true;
}

bool checkNewCalculationType(DataStore& store, const TBVRSUPL& vup, Reporter& out) {
  // The form keeps what was typed: the record found is only looked at.
  File<TBVRSUPL> file(store);
  if (Error e = file.open()) {
    out.message("Greška " + e.text);
    return false;
  }
  file.rec.SIFRA = vup.SIFRA;
  // get answers an Error that is empty when a record was found, so a successful read here means
  // the code is already taken.
  if (!file.get("KEYSIFRA")) {
    out.message("Greška. Dupla šifra");
    out.focus("VUP:SIFRA");
    return false;
  }
  // The buffer is cleared so the code set above plays no part in the lookup by description.
  file.clear();
  file.rec.OPIS = vup.OPIS;
  // A blank description is never looked up, so any number of records may leave it empty.
  if (!isBlank(vup.OPIS) && !file.get("KEYNAZIV")) {
    out.message("Greška. Dupli naziv pojma");
    out.focus("VUP:OPIS");
    return false;
  }
  return true;
}

bool leaveMunicipalityCode(Globals& GLO, const TBOPCINE& opc, Reporter& out) {
  const std::string code(trimRight(opc.SIFRA));
  auto refuse = [&](const char* text, bool beep) {
    if (beep) out.beep();
    out.message(text);
    out.focus("OPC:SIFRA");
    return false;
  };
  // The checks run in this order: too short refuses without a beep, then non-digits and a failed
  // check refuse with one. "0000" skips the third check, so MunicipalityCodeCheck is never called
  // for it.
  if (charCount(code) < 4) return refuse("Greška. Šifra općine/grada ima 4 znaka", false);
  if (!isDigits(code)) return refuse("Pogrešna šifre općine/grada", true);
  if (code != "0000" && !MunicipalityCodeCheck(GLO, code)) return refuse("Pogrešan šifra općine/grada", true);
  return true;
}

std::string codeShortDescription(DataStore& store, const std::string& label, const std::string& code) {
  return codeText(store, label, code, "SKROPIS");
}

std::string codeText(DataStore& store, const std::string& label, const std::string& code, const std::string& field) {
  RecordFile file(store, label);
  // Each failure yields an empty string, the same as a found record whose text is blank: a file
  // that will not open, a layout without SIFRA or the asked field, or a code that is not there.
  if (file.open()) return {};
  Record rec = file.blank();
  const int sifra = rec.index("SIFRA"), text = rec.index(field);
  if (sifra < 0 || text < 0) return {};
  rec.setText(sifra, code);
  if (file.get("KEYSIFRA", rec)) return {};
  return rec.text(text);
}

}  // namespace kdm
