/*
 * Builds the edit form of one VEZNATAB row and opens it on the row the globals name. The three key
 * codes are drop lists limited to choices from their code tables; the eleven other fields each
 * pick one of three range codes. The request as adjusted when opening sets both the form's
 * subheading and what Spremi does to the file.
 */
#include "controls/ui/control_row_form.h"

namespace kdm::ui {
namespace {

// The shown text and the stored value differ: the value is padded to the four characters of the
// "s4" fields, so ">0" is stored as ">0  ".
const std::vector<std::pair<QString, std::string>> kRangeCodes = {
    {QStringLiteral("= 0"), "= 0 "},
    {QStringLiteral(">=0"), ">=0 "},
    {QStringLiteral(">0"), ">0  "},
};

FormField rangeCode(const char* prompt, const char* field, const char* group) {
  FormField f{QString::fromUtf8(prompt), field, "s4"};
  f.kind = FieldKind::DropList;
  f.choices = kRangeCodes;
  // Fields with the same group text are shown under one section heading.
  f.group = QString::fromUtf8(group);
  return f;
}

FormField codeList(const char* prompt, const char* field, const char* table) {
  FormField f{QString::fromUtf8(prompt), field, "s2"};
  f.kind = FieldKind::DropList;
  f.codes = {table, "KEYSIFRA", "SIFRA", "SIFRA", "SKROPIS"};
  // A matrix row is keyed by these codes and nothing checks one typed: they are chosen.
  f.codes.choiceOnly = true;
  return f;
}

}  // namespace

FormDecl controlRowFormDeclaration(Request request) {
  FormDecl d;
  d.title = QStringLiteral("Update the VEZNATAB File");
  d.label = "VEZNATAB";
  d.heading = QStringLiteral("KONTROLA PODATAKA");
  // Delete and View get no subheading.
  d.subheading = request == Request::Insert   ? QStringLiteral("Upis nove kontrole")
                 : request == Request::Change ? QStringLiteral("Promjena kontrole")
                                              : QString();
  d.okText = QStringLiteral("Spremi");
  d.cancelText = QStringLiteral("Odustani");
  const char* basic = "I. OSNOVNI PODACI";
  const char* obligor = "III. KONTROLNI PODACI PO OBVEZNIKU PODNOŠENJA PODATAKA";
  const char* insured = "IV. PODACI PO OSIGURANICIMA";
  d.fields = {
      codeList("Vrsta obveznika", "VOB", "TBVRSOBV"),
      codeList("Vrsta obračuna", "VOI", "TBVRSUPL"),
      codeList("Osnov obračuna", "OO", "TBOSNOBR"),
      rangeCode("2.1 Obračunski mjesec", "OBRMJE", basic),
      rangeCode("2.2. Obračunska godina", "GODINA", basic),
      rangeCode("6.1. Godina isplate plaće", "PLAGOD", obligor),
      rangeCode("6.2 Mjesec isplate plaće", "PLAMJE", obligor),
      rangeCode("6.1. Obračunsko razdoblje od", "DANOD", insured),
      rangeCode("6.2. Obračunsko razdoblje do", "DANDO", insured),
      rangeCode("7.    Iznos obračunane plaće", "IZNOS7", insured),
      rangeCode("8:    Osnovica za obračun", "IZNOS8", insured),
      rangeCode("9:    Iznos doprinosa za I. stup", "IZNOS9", insured),
      rangeCode("10.   Iznos doprinosa za II. stup", "IZNOS10", insured),
      rangeCode("11.   Iznos isplaćene plaće", "IZNOS11", insured),
  };
  d.noteTitle = QStringLiteral("Napomena");
  d.note = QStringLiteral(
      "Za navednu kombinaciju VOB, VOI i OO potatak mora biti:\n"
      "= 0\t( jednak nuli)\n"
      ">=0\t(nula ili veći od nule)\n"
      ">0\t(veći od nule)");
  return d;
}

RecordForm* openControlRowForm(DataStore& store, Globals& GLO, Request request, Reporter& out, QWidget* parent) {
  RecordFile vez(store, "VEZNATAB");
  if (Error e = vez.open()) {
    out.message("Greška kod otvaranja VEZNATAB: " + e.text);
    return nullptr;
  }
  Record rec = vez.blank();
  if (request != Request::Insert) {
    // The three codes come from the globals so the read by KEYVOB_VOI can find the row; on success
    // rec holds the stored row.
    rec.setText(rec.index("VOB"), GLO.VO);
    rec.setText(rec.index("VOI"), GLO.VrsUpl);
    rec.setText(rec.index("OO"), GLO.OsnovObr);
    // Any read error, not only a missing row, lands here: a delete stops, and every other request
    // opens as an insert with the globals' codes already in the record.
    if (Error e = vez.get("KEYVOB_VOI", rec)) {
      if (request == Request::Delete) {
        out.message("Greška kod čitanja VEZNATAB: " + e.text);
        return nullptr;
      }
      // No row for the combination yet: storing the form adds it.
      request = Request::Insert;
    }
  }
  // The declaration uses the adjusted request, so a change without a row shows the insert
  // subheading.
  auto* form = new RecordForm(store, controlRowFormDeclaration(request), request, rec, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // request is captured after the adjustment, and the file is opened anew on each save. Insert
  // inserts, Change updates and Delete removes; the message names deleting only for Delete.
  form->onSave = [&store, request](Record& r, Reporter& rep) {
    RecordFile file(store, "VEZNATAB");
    Error e = file.open();
    if (!e) e = request == Request::Insert ? file.insert(r) : request == Request::Change ? file.update(r) : file.remove(r);
    if (e) {
      rep.message((request == Request::Delete ? "Greška kod brisanja VEZNATAB: " : "Greška kod upisa VEZNATAB: ") +
                  e.text);
      return false;
    }
    return true;
  };
  return form;
}

}  // namespace kdm::ui
