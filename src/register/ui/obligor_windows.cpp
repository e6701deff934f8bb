/*
 * Declares the list of obligors and the obligor form with its employee rows, and connects their
 * buttons through the shared GLO fields. openBrowseFirme sets GLO.Firma and GLO.ZahtjevPoslodavca
 * before calling openBrowseZaposlenici, which reads both to choose between a new obligor and
 * reading an existing one. The obligor form hands its list(0), the employee rows, to
 * bindEmployeeRows and keeps GLO.VrsObv in step with its type field. After a completed form the
 * obligor list is re-read and moves to the saved obligor.
 */
#include "register/ui/obligor_windows.h"

#include "data/records.h"
#include "register/obligor.h"
#include "register/ui/employee_windows.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

ListDecl browseFirmeDeclaration() {
  ListDecl d;
  d.title = QStringLiteral("Popis obveznika - poslodavaca");
  d.helpTopic = QStringLiteral("Evidencija obveznika-poslodavaca");
  d.label = "TBPOSLOD";
  // The only tab follows KEYREDBROJ; typing in the search box looks up REDBROJ.
  d.tabs = {{QStringLiteral("REDOSLIJED: Naziv poslodavca"), "KEYREDBROJ", QStringLiteral("&Redni broj:"), "REDBROJ"}};
  d.columns = {
      {QStringLiteral("Rbr"), "REDBROJ", "N4_"},
      {QStringLiteral("MB (1. dio)"), "MB01", "s8"},
      {QStringLiteral("MB ( 2. dio)"), "MB02", "s4"},
      {QStringLiteral("MBG obveznika"), "JMBG", "s13"},
      {QStringLiteral("Naziv obveznika"), "NAZIV", "s60"},
      {QStringLiteral("Adresa obveznika"), "ADRESA", "s60"},
      {QStringLiteral("Vrsta"), "VRSTOBVEZNIKA", "s2"},
      {QStringLiteral("Identifikator"), "IDENTIFIKATOR", "s4"},
  };
  d.buttons = {
      {ListAction::Select, QStringLiteral("Odaberi"), QStringLiteral("Odaberi poslodavca")},
      {ListAction::Add, QStringLiteral("Dodaj"), QStringLiteral("Upis novog poslodavca")},
      {ListAction::Change, QStringLiteral("Otvori"), QStringLiteral("Promjena podataka za poslodavca")},
      {ListAction::Remove, QStringLiteral("Obriši"), QStringLiteral("Obriši označeni redak")},
      {ListAction::Print, QStringLiteral("Ispiši"), QStringLiteral("Ispiši poslodavce na pisač")},
      {ListAction::Close, QStringLiteral("Zatvori"), QStringLiteral("Zatvori prozor")},
      {ListAction::Help, QStringLiteral("Upute"), QStringLiteral("Obveznik")},
  };
  return d;
}

FormDecl browseZaposleniciDeclaration() {
  FormDecl d;
  d.title = QStringLiteral("Poslodavac i zaposlenici");
  d.label = "TBPOSLOD";
  d.okText = QStringLiteral("&Spremi");
  d.cancelText = QStringLiteral("&Prekini");
  d.helpTopic = QStringLiteral("Evidencija obveznika-poslodavaca");
  // The code, typed or chosen, with its long description beside it.
  FormField type{QStringLiteral("&Vrst obveznika:"), "VRSTOBVEZNIKA", "s2"};
  type.kind = FieldKind::DropList;
  type.codes = {"TBVRSOBV", "KEYSIFRA", "SIFRA", "SIFRA", "OPIS"};
  FormField mb2{QString(), "MB02", "s4"};
  mb2.sameRow = true;
  mb2.accessibleName = QStringLiteral("MB poslodavca (2. dio)");
  d.fields = {
      type,
      {QStringLiteral("&Redni broj"), "REDBROJ", "N3_"},
      {QStringLiteral("&MB poslodavca"), "MB01", "s8"},
      mb2,
      {QStringLiteral("MB&G:"), "JMBG", "s13"},
      {QStringLiteral("&Naziv:"), "NAZIV", "s50"},
      {QStringLiteral("&Adresa:"), "ADRESA", "s50"},
      {QStringLiteral("Kon&takt:"), "KONTAKT", "s50"},
      {QStringLiteral("Te&lefon:"), "TELEFON", "s10"},
      {QStringLiteral("&E-mail adresa:"), "EMAIL", "s30"},
      {QStringLiteral("&Zadnji identifikator:"), "IDENTIFIKATOR", "n3"},
      {QStringLiteral("O&bračunska godina"), "OBRGOD", "N04"},
  };
  // The form's only list, so list(0) in openBrowseZaposlenici is the employee rows that
  // bindEmployeeRows serves.
  d.lists = {employeeRowList()};
  return d;
}

RecordForm* openBrowseZaposlenici(DataStore& store, Globals& GLO, Reporter& out, QWidget* parent) {
  // Only 1 means a new obligor. Every other value, including the 2 that Obriši leaves, reads
  // obligor GLO.Firma.
  const bool isNew = GLO.ZahtjevPoslodavca == 1;
  TBPOSLOD pos;
  if (isNew)
    primeNewObligor(pos);
  else if (!readObligor(store, GLO.Firma, pos, out))
    return nullptr;
  Record rec(*findLabel("TBPOSLOD"));
  toRecord(pos, rec);
  // Set before any employee row form can open, so the row checks see the obligor type already
  // stored.
  GLO.VrsObv = pos.VRSTOBVEZNIKA;
  auto* form =
      new RecordForm(store, browseZaposleniciDeclaration(), isNew ? Request::Insert : Request::Change, rec, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The form is at least 960 by 760 so both halves fit; a larger size hint wins.
  form->resize(std::max(form->sizeHint().width(), 960), std::max(form->sizeHint().height(), 760));
  bindEmployeeRows(*form->list(0), *form, store, GLO);
  form->onChange = [&GLO](const std::string& field, Record& r) {
    // Keeps GLO.VrsObv current as soon as the type is changed, before the obligor is saved.
    if (field == "VRSTOBVEZNIKA") GLO.VrsObv = r.text(r.index("VRSTOBVEZNIKA"));
  };
  form->onSave = [&store, &GLO, isNew](Record& r, Reporter& rep) {
    TBPOSLOD p;
    fromRecord(r, p);
    // Whatever saveObligor leaves in `p` is written back to the form, so the list can locate the
    // obligor as saved.
    if (!saveObligor(GLO, store, p, isNew, rep)) return false;
    toRecord(p, r);
    return true;
  };
  return form;
}

ListWindow* openBrowseFirme(DataStore& store, Globals& GLO, QWidget* parent) {
  auto* list = new ListWindow(store, browseFirmeDeclaration(), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  GLO.ZahtjevPoslodavca = 0;
  list->onAction = [&store, &GLO](ListWindow& w, ListAction action, const Record* current) {
    // Zero when no row is marked. REDBROJ is narrowed to 16 bits to match GLO.Firma.
    const std::int16_t number =
        current ? static_cast<std::int16_t>(current->integer(current->index("REDBROJ"))) : 0;
    switch (action) {
      case ListAction::Select:
        if (!current) return;
        GLO.Firma = number;
        // Odaberi only records the choice in GLO.Firma and closes the list; no form opens.
        w.trigger(ListAction::Close);
        return;
      case ListAction::Add:
        GLO.Firma = 0;
        // Firma 0 with ZahtjevPoslodavca 1 makes openBrowseZaposlenici prime an empty obligor
        // instead of reading one.
        GLO.ZahtjevPoslodavca = 1;
        break;
      case ListAction::Change:
        if (!current) return;
        GLO.Firma = number;
        GLO.ZahtjevPoslodavca = 0;
        break;
      case ListAction::Remove:
        if (!current) return;
        // Obriši deletes at once and re-reads the list without opening the obligor form.
        GLO.ZahtjevPoslodavca = 2;
        deleteObligor(GLO, store, number, w.reporter());
        w.refresh();
        return;
      case ListAction::Print: showPrintout(&w, print::obligorsJob(store), w.reporter()); return;
      default: return;
    }
    // A null form means the obligor could not be read; openBrowseZaposlenici has already reported
    // it through the list's reporter.
    RecordForm* form = openBrowseZaposlenici(store, GLO, w.reporter(), &w);
    if (!form) return;
    QObject::connect(form, &QDialog::finished, &w, [&w, &GLO, form](int) {
      if (form->response() != Response::Completed) return;
      w.refresh();
      Record at = form->record();
      w.setCurrentRow(w.model()->locate(at));
      // The saved obligor becomes the current one in GLO.Firma; for a new obligor that is the
      // number the save left in the record.
      GLO.Firma = static_cast<std::int16_t>(at.integer(at.index("REDBROJ")));
    });
    openSecondary(&w, form, QStringLiteral("BrowseZaposlenici"));
  };
  return list;
}

}  // namespace kdm::ui
