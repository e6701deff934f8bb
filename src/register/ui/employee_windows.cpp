/*
 * Builds the employee-row list of the obligor window and the row form for one employee, and wires
 * their buttons to the register's rules. employeeRowList declares the list, bound to the obligor
 * form's REDBROJ; bindEmployeeRows answers its buttons by building a starting row and opening
 * openUpdateNewZaposleni. openUpdateNewZaposleni builds the form from
 * updateNewZaposleniDeclaration, saves or deletes through the register, and opens the
 * earlier-payment form from its second tab. The declaration's handlers capture the store and GLO
 * by reference, so both must outlive every form opened here. GLO.VrsObv is set from the obligor
 * before each row form is built, so the form's checks see that obligor's type.
 */
#include "register/ui/employee_windows.h"

#include <QLineEdit>

#include <array>
#include <memory>

#include "app/parameters.h"
#include "codetables/codetables.h"
#include "controls/ui/stablo.h"
#include "data/picture.h"
#include "forms/ui/page_b_windows.h"
#include "register/contributions.h"
#include "register/employee.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

namespace {

// Copies the form's untyped Record into the typed row, so the register's checks and computations
// can work on the TBZAPOSL struct.
TBZAPOSL rowOf(const Record& r) {
  TBZAPOSL rad;
  fromRecord(r, rad);
  return rad;
}

// A code of a code table, typed or chosen from the list of codes with
// their short descriptions; the chosen code's description shows beside it.
FormField codeChoice(const QString& prompt, const char* field, const char* picture, const char* label) {
  FormField f{prompt, field, picture};
  f.kind = FieldKind::DropList;
  f.codes = {label, "KEYSIFRA", "SIFRA", "SIFRA", "SKROPIS"};
  return f;
}

FormField amount(const QString& prompt, const char* field) { return {prompt, field, "N-_15`2"}; }

// The person's page-B rows in formed forms, on the row form's second tab.
FormList earlierPayments() {
  // Page 1 puts the list on the form's second page, "RANIJE UPLATE".
  FormList l;
  l.page = 1;
  l.list.title = QStringLiteral("RANIJE UPLATE");
  l.list.label = "TBOSIGUR";
  l.list.tabs = {{QString(), "KEYJMBG", QString(), ""}};
  l.list.held = {"JMBG"};
  l.list.columns = {
      {QStringLiteral("Godina"), "GODOBRA", "N04"},
      {QStringLiteral(" Mjesec"), "OBRMJE", "N02"},
      {QStringLiteral("Od"), "OBRRAZD1", "N02"},
      {QStringLiteral("Do"), "OBRRAZD2", "N02"},
      {QStringLiteral("OO"), "OSNOVA1", "s2"},
      {QStringLiteral(" B"), "OSNOVA3", "s1"},
      {QStringLiteral("Bruto iznos"), "IZNOS7", "N-_15`2"},
      {QStringLiteral("Osnovica"), "IZNOS8", "N-_15`2"},
      {QStringLiteral("Iznos I. stupa"), "IZNOS9", "N-_15`2"},
      {QStringLiteral("Iznos II. stupa"), "IZNOS10", "N-_15`2"},
      {QStringLiteral("Neto"), "IZNOS11", "N-_15`2"},
  };
  l.list.buttons = {{ListAction::Change, QStringLiteral("&Otvori"), QStringLiteral("Pregled označene uplate")}};
  // Copies the form's JMBG into the list's bound record, so the list holds only TBOSIGUR rows of
  // the person being edited; it follows the field whenever JMBG changes.
  l.bounds = [](const Record& form, Record& b) { b.setText(b.index("JMBG"), form.text(form.index("JMBG"))); };
  l.boundBy = {"JMBG"};
  return l;
}

}  // namespace

FormList employeeRowList() {
  FormList l;
  l.list.title = QStringLiteral("Zaposlenici");
  l.list.label = "TBZAPOSL";
  l.list.tabs = {
      {QStringLiteral("MBG osiguranika"), "KEYRBRFIRME", QString(), ""},
      {QStringLiteral("Prezime i ime"), "KEYPREZIME", QStringLiteral("Traž&i:"), "PREZIME",
       QStringLiteral("Traži se po prezimenu i imenu")},
  };
  l.list.held = {"REDBROJ"};
  l.list.columns = {
      {QStringLiteral("MBG"), "JMBG", "s13"},
      {QStringLiteral("Prezime i ime"), "PREZIME", "s35"},
      {QStringLiteral("Općina"), "OPCINA", "s4"},
      {QStringLiteral("OMF"), "CLANDN", "s1"},
      {QStringLiteral("OO"), "OSNOVA1", "s2"},
      {QStringLiteral(" B"), "OSNOVA3", "s1"},
      {QStringLiteral("GGGG"), "GODOBRA", "N04"},
      {QStringLiteral("MM"), "MJEOBRA", "N02"},
      {QStringLiteral("DD"), "ODDANA", "N02"},
      {QStringLiteral("DD"), "DODANA", "N02"},
  };
  l.list.buttons = {
      {ListAction::Add, QStringLiteral("&Dodaj"), QStringLiteral("Upis novog osiguranika")},
      {ListAction::Change, QStringLiteral("&Otvori"), QStringLiteral("Promjena podataka o osiguraniku")},
      {ListAction::Remove, QStringLiteral("&Obriši"), QStringLiteral("Obriši označeni redak")},
      {ListAction::Copy, QStringLiteral("&Kopiraj"), QStringLiteral("Novi redak kao kopija označenog")},
      {ListAction::Print, QStringLiteral("&Ispiši"), QStringLiteral("Ispis osiguranika na pisač")},
  };
  // Limits the list to the rows of the obligor shown in the surrounding form by copying that
  // form's REDBROJ into the bound record.
  l.bounds = [](const Record& form, Record& b) {
    b.setInteger(b.index("REDBROJ"), form.integer(form.index("REDBROJ")));
  };
  l.boundBy = {"REDBROJ"};
  return l;
}

FormDecl updateNewZaposleniDeclaration(DataStore& store, Globals& GLO, const TBPOSLOD& pos, Request request) {
  FormDecl d;
  d.title = request == Request::Insert   ? QStringLiteral("Dodavanje podataka")
            : request == Request::Delete ? QStringLiteral("Brisanje podataka")
                                         : QStringLiteral("Promjena podataka");
  d.label = "TBZAPOSL";
  d.pages = {QStringLiteral("PODACI O OSIGURANIKU I ZADNJOJ UPLATI"), QStringLiteral("RANIJE UPLATE")};
  d.okText = QStringLiteral("&Spremi");
  d.cancelText = QStringLiteral("&Odustani");
  d.helpText = QStringLiteral("Upu&te");
  d.helpTopic = QStringLiteral("Upute za upis i ažuriranje podataka o osiguranicima");

  // Read-only because a row always belongs to the obligor whose window opened it.
  FormField obligor{QStringLiteral("Red. broj poslodavca"), "REDBROJ", "N03"};
  obligor.readOnly = true;
  // The name is copied into the lambda, so the description still works after `pos` is gone.
  obligor.describe = [name = pos.NAZIV](const Record&) { return QString::fromStdString(name); };
  FormField type{QStringLiteral("Vrsta obveznika"), "VRSOBV", "s2"};
  type.readOnly = true;
  // Looks up the short description of the obligor type in TBVRSOBV on every redraw; `store` is
  // held by reference.
  type.describe = [&store](const Record& r) {
    return QString::fromStdString(codeShortDescription(store, "TBVRSOBV", r.text(r.index("VRSOBV"))));
  };
  FormField jmbg{QStringLiteral("&MBG osiguranika"), "JMBG", "s13"};
  // Shows the birth date read from the JMBG in picture D06.; the space stays empty while the JMBG
  // gives no date.
  jmbg.describe = [](const Record& r) {
    Date born = birthDateOf(r.text(r.index("JMBG")));
    return born.isSet() ? QString::fromStdString(format(*parsePicture("D06."), born)) : QString();
  };
  jmbg.onLeave = [&GLO](const Record& r, Reporter& out) { return leaveRowJmbg(GLO, rowOf(r), out); };
  // This field and placeCode both edit OPCINA: this one offers the municipalities by name from
  // TBOPCINE, and placeCode shows the chosen code on the same row.
  FormField place{QStringLiteral("Općina/g&rad"), "OPCINA", "s40"};
  place.kind = FieldKind::DropList;
  place.codes = {"TBOPCINE", "KEYNAZIV", "NAZIV", "SIFRA"};
  FormField placeCode{QString(), "OPCINA", "s4"};
  placeCode.sameRow = true;
  placeCode.accessibleName = QStringLiteral("Šifra općine/grada");
  FormField member{QStringLiteral("Č&lan obveznom mirovinskog fonda"), "CLANDN", "s1"};
  member.kind = FieldKind::Radio;
  member.choices = {{QStringLiteral("D"), "D"}, {QStringLiteral("N"), "N"}};
  FormField year{QStringLiteral("Obračunska &godina"), "GODOBRA", "N04"};
  year.onLeave = [](const Record& r, Reporter& out) { return leaveRowYear(rowOf(r), out); };
  FormField month{QStringLiteral("M&jesec"), "MJEOBRA", "N02"};
  month.sameRow = true;
  month.onLeave = [](const Record& r, Reporter& out) { return leaveRowMonth(rowOf(r), out); };
  FormField from{QStringLiteral("Od &dana:"), "ODDANA", "N02"};
  from.onLeave = [&GLO](const Record& r, Reporter& out) { return leaveRowFirstDay(GLO, rowOf(r), out); };
  FormField to{QStringLiteral("do da&na"), "DODANA", "N02"};
  to.sameRow = true;
  to.onLeave = [&GLO](const Record& r, Reporter& out) { return leaveRowLastDay(GLO, rowOf(r), out); };
  // Entering either contribution fills both from the rate table; an amount
  // the user typed stays.
  const auto contributions = [&store](Record& r, const RecordForm& form) {
    // The typedIn flags tell enterContributions which amounts the user typed. The record is
    // overwritten only when it reports that it filled something.
    TBZAPOSL rad = rowOf(r);
    if (enterContributions(store, rad, form.typedIn("IZNOS9"), form.typedIn("IZNOS10"))) toRecord(rad, r);
  };
  FormField pillar1 = amount(QStringLiteral("Doprinosi &za I. stup mirovinskog osiguranja"), "IZNOS9");
  // Both pillar fields share the same handler, so entering either one fills the pair.
  pillar1.onEnter = contributions;
  FormField pillar2 = amount(QStringLiteral("Doprinosi za II. stup mirovins&kog osiguranja"), "IZNOS10");
  pillar2.onEnter = contributions;
  pillar2.onLeave = [](const Record& r, Reporter& out) { return leaveRowPillar2(rowOf(r), out); };

  d.fields = {
      obligor,
      type,
      jmbg,
      {QStringLiteral("&Prezime i ime"), "PREZIME", "s60"},
      place,
      placeCode,
      member,
      codeChoice(QStringLiteral("&Vrsta obračuna/ispravka"), "VRSTAUPLA", "s2", "TBVRSUPL"),
      codeChoice(QStringLiteral("Osnova osig&uranja"), "OSNOVA1", "s2", "TBOSNOBR"),
      codeChoice(QStringLiteral("Uvećani sta&ž"), "OSNOVA3", "s1", "TBOZNSTA"),
      year,
      month,
      from,
      to,
      amount(QStringLiteral("&Iznos obračunane plaće/naknade/dohotka"), "IZNOS7"),
      amount(QStringLiteral("Iznos osnovi&ce za obračun doprinosa"), "IZNOS8"),
      pillar1,
      pillar2,
      amount(QStringLiteral("N&eto iznos"), "IZNOS11"),
  };
  // The form has a single list, so list(0) in openUpdateNewZaposleni is this earlier-payments
  // list.
  d.lists = {earlierPayments()};
  d.buttons = {{QStringLiteral("Kontrola"), QStringLiteral("Kontrole podataka po vrsti obveznika, obračuna i osnove"),
                [&store, &GLO](RecordForm& form) {
                  // A window of its own, usable beside the row form.
                  Stablo* tree = openStablo(store, GLO, &form);
                  // The tree window deletes itself when closed; Waiting::Nothing leaves the row
                  // form usable while it is open.
                  tree->setAttribute(Qt::WA_DeleteOnClose);
                  openSecondary(&form, tree, QStringLiteral("Stablo"), Waiting::Nothing);
                }}};
  return d;
}

RecordForm* openUpdateNewZaposleni(DataStore& store, Globals& GLO, const TBPOSLOD& pos, Request request,
                                   const Record& row, QWidget* parent) {
  // Set before the form is built, because the leave checks handed GLO read the obligor type from
  // it.
  GLO.VrsObv = pos.VRSTOBVEZNIKA;
  auto* form = new RecordForm(store, updateNewZaposleniDeclaration(store, GLO, pos, request), request, row, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->onSave = [&store, &GLO, request](Record& r, Reporter& out) {
    // A delete needs only the rowid; the fields as typed play no part.
    if (request == Request::Delete) return deleteEmployeeRow(store, r.rowid, out);
    TBZAPOSL rad = rowOf(r);
    std::int64_t rowid = 0;
    // On insert, saveEmployeeRow reports the new rowid through `rowid`. The saved row and that
    // rowid are written back so the list can locate the row afterwards.
    if (!saveEmployeeRow(GLO, store, rad, request == Request::Insert, r.rowid, out, &rowid)) return false;
    toRecord(rad, r);
    r.rowid = rowid;
    return true;
  };
  // Only Otvori on a marked earlier payment does anything; it opens that TBOSIGUR row over this
  // form.
  form->list(0)->onAction = [&store, &GLO, form](ListWindow&, ListAction action, const Record* current) {
    if (action != ListAction::Change || !current) return;
    openSecondary(form, openUpdateArhivaTBOSIGUR(store, GLO, *current, form), QStringLiteral("UpdateArhivaTBOSIGUR"));
  };
  return form;
}

void bindEmployeeRows(ListWindow& list, RecordForm& obligorForm, DataStore& store, Globals& GLO) {
  list.onAction = [&store, &GLO, &obligorForm](ListWindow& w, ListAction action, const Record* current) {
    // The obligor is taken from the obligor form's current record, so a new row gets the obligor
    // data on screen even if it is unsaved.
    TBPOSLOD pos;
    fromRecord(obligorForm.record(), pos);
    // Add and Copy open an Insert form; Change and Remove overwrite the request and take the
    // marked row as it is.
    Request request = Request::Insert;
    Record row(*findLabel("TBZAPOSL"));
    switch (action) {
      case ListAction::Add:
        // GLO.Kopiranje tells the register whether the new row started as a copy (1) or empty (0).
        GLO.Kopiranje = 0;
        toRecord(newEmployeeRow(pos), row);
        break;
      case ListAction::Copy: {
        if (!current) return;
        GLO.Kopiranje = 1;
        APLPARAM apl;
        // The application parameters are read on every copy, because copyEmployeeRow needs them to
        // derive the new row.
        readParameters(store, apl);
        toRecord(copyEmployeeRow(pos, apl, rowOf(*current)), row);
        break;
      }
      case ListAction::Change:
      case ListAction::Remove:
        if (!current) return;
        request = action == ListAction::Change ? Request::Change : Request::Delete;
        row = *current;
        break;
      case ListAction::Print:
        // The printout takes its obligor from GLO.Firma, so Firma is set to this obligor first.
        GLO.Firma = pos.REDBROJ;
        showPrintout(&w, print::employeesJob(GLO, store), w.reporter());
        return;
      default: return;
    }
    RecordForm* form = openUpdateNewZaposleni(store, GLO, pos, request, row, &obligorForm);
    QObject::connect(form, &QDialog::finished, &w, [&w, form](int) {
      // A cancelled form leaves the list untouched. After a delete the list is only re-read;
      // otherwise it also moves to the saved row.
      if (form->response() != Response::Completed) return;
      w.refresh();
      if (form->request() != Request::Delete) w.setCurrentRow(w.model()->locate(form->record()));
    });
    // The form's parent is the obligor form, not the list, so it opens over the whole obligor
    // window.
    openSecondary(&obligorForm, form, QStringLiteral("UpdateNewZaposleni"));
  };
}

}  // namespace kdm::ui
