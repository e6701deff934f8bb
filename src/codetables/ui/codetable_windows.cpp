/*
 * Declares and opens the list windows and edit forms of six code tables: calculation types,
 * obligor types, bases of calculation, service marks, municipalities and contribution rates. Each
 * table has a list declaration, a form declaration and an opener. openCodeTableList turns a list
 * action into a request and a record and hands both to the table's form opener, which builds a
 * self-deleting RecordForm that stores through storeRecord unless the opener replaces onSave.
 * After a completed form the list refreshes and moves to the stored record. The store, and the
 * globals for municipalities, are held by reference in callbacks, so they must outlive every
 * window opened here.
 */
#include "codetables/ui/codetable_windows.h"

#include "codetables/codetables.h"
#include "data/catalogue.h"
#include "data/records.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {
namespace {

// One help topic serves every list and form built in this file.
const QString kHelp = QStringLiteral("~T3.0");

// Any request other than Insert and Delete, View included, gets the change title.
QString formTitle(Request request) {
  switch (request) {
    case Request::Insert: return QStringLiteral("Dodavanje podataka");
    case Request::Delete: return QStringLiteral("Brisanje podatka");
    default: return QStringLiteral("Promjena podataka");
  }
}

FormDecl codeForm(Request request, const char* label, const QString& group) {
  FormDecl d;
  d.title = formTitle(request);
  d.label = label;
  d.group = group;
  d.okText = QStringLiteral("&Spremi");
  d.cancelText = QStringLiteral("&Odustani");
  d.helpTopic = kHelp;
  return d;
}

// The order matters: Print sits at index four, where browseOpcineDeclaration replaces it with its
// three print buttons. `change` is the change button's caption and `what` ends the add button's
// tool tip.
std::vector<ListButton> codeButtons(const QString& change, const QString& what) {
  return {
      {ListAction::Select, QStringLiteral("&Odaberi"), QStringLiteral("Odaberi označeni redak")},
      {ListAction::Add, QStringLiteral("&Dodaj"), QStringLiteral("Upis novog podatka: ") + what},
      {ListAction::Change, change, QStringLiteral("Promjena postojećih podataka")},
      {ListAction::Remove, QStringLiteral("O&briši"), QStringLiteral("Brisanje podatka")},
      {ListAction::Print, QStringLiteral("&Ispiši"), QStringLiteral("Ispis šifarnika")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
      {ListAction::Help, QStringLiteral("&Upute"), QStringLiteral("Upute za rad")},
  };
}

// Code and short description, the columns of most code tables.
ListDecl codeList(const QString& title, const char* label, const QString& order, const QString& codeHeader,
                  const char* codePicture, const QString& what) {
  // Only the titles, the code header and the code picture differ between tables; the single tab
  // searches SIFRA through KEYSIFRA.
  ListDecl d;
  d.title = title;
  d.helpTopic = kHelp;
  d.label = label;
  d.tabs = {{order, "KEYSIFRA", QStringLiteral("&Traži:"), "SIFRA", QStringLiteral("Traži se po šifri")}};
  d.columns = {{codeHeader, "SIFRA", codePicture}, {QStringLiteral("Skraćeni opis"), "SKROPIS", "s80"}};
  d.buttons = codeButtons(QStringLiteral("&Promijeni"), what);
  return d;
}

RecordForm* makeForm(DataStore& store, FormDecl decl, Request request, const Record& record, QWidget* parent) {
  // The form deletes itself when closed and keeps the store by reference. The default onSave
  // stores for the request the form was opened with; openUpdateTBVRSUPL replaces it for an insert.
  auto* form = new RecordForm(store, std::move(decl), request, record, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->onSave = [&store, request](Record& r, Reporter& out) { return storeRecord(store, request, r, out); };
  return form;
}

FormField choiceDaNe(const QString& prompt, const char* field) {
  // The two buttons store DA or NE, which fits the two-character picture.
  FormField f{prompt, field, "s2"};
  f.kind = FieldKind::Radio;
  f.choices = {{QStringLiteral("DA"), "DA"}, {QStringLiteral("NE"), "NE"}};
  return f;
}

FormField codeDropList(const QString& prompt, const char* field, const char* picture, CodeList codes,
                       DataStore& store) {
  FormField f{prompt, field, picture};
  f.kind = FieldKind::DropList;
  f.codes = codes;
  // The description is worked out afresh from the record each time it is asked for. The label is
  // copied out of `codes`, but `field` is kept as a pointer, so it must live as long as the form,
  // as the string literals passed here do. Example: STAZ "1" gives the SKROPIS of code "1" in
  // TBOZNSTA, or blank if there is none.
  f.describe = [&store, label = codes.label, field](const Record& r) {
    return QString::fromStdString(codeShortDescription(store, label, r.text(r.index(field))));
  };
  return f;
}

}  // namespace

// Types of calculation or correction.

ListDecl browseVrsteUplataDeclaration() {
  return codeList(QStringLiteral("Vrste obračuna/ispravka"), "TBVRSUPL",
                  QStringLiteral("REDOSLIJED: Šifra vrste obračuna/ispravka"), QStringLiteral("Sifra"), "s2",
                  QStringLiteral("vrsta obračuna/ispravka"));
}

FormDecl updateTBVRSUPLDeclaration(Request request) {
  FormDecl d = codeForm(request, "TBVRSUPL", QStringLiteral("VRSTE OBRAČUNA/ISPRAVKA"));
  FormField code{QStringLiteral("Šifra vrste &obračuna"), "SIFRA", "s2"};
  // The record is copied into a TBVRSUPL because the check in codetables.cpp takes the typed
  // struct.
  code.onLeave = [](const Record& r, Reporter& out) {
    TBVRSUPL vup;
    fromRecord(r, vup);
    return leaveCalculationTypeCode(vup, out);
  };
  d.fields = {code,
              {QStringLiteral("S&kraćeni opis"), "SKROPIS", "s80"},
              {QStringLiteral("O&pis pojma"), "OPIS", "s120"}};
  return d;
}

RecordForm* openUpdateTBVRSUPL(DataStore& store, Request request, const Record& record, QWidget* parent) {
  RecordForm* form = makeForm(store, updateTBVRSUPLDeclaration(request), request, record, parent);
  // Only an insert gets the duplicate checks; a change or delete keeps the plain storeRecord set
  // by makeForm.
  if (request == Request::Insert)
    form->onSave = [&store](Record& r, Reporter& out) {
      TBVRSUPL vup;
      fromRecord(r, vup);
      // The && stops at a refused check, so nothing is stored when the code or description already
      // exists.
      return checkNewCalculationType(store, vup, out) && storeRecord(store, Request::Insert, r, out);
    };
  return form;
}

ListWindow* openBrowseVrsteUplata(DataStore& store, QWidget* parent) {
  // The list calls this lambda for Add, Change and Remove; it holds the store by reference, like
  // the forms it opens.
  return openCodeTableList(
      store, browseVrsteUplataDeclaration(),
      [&store](Request q, const Record& r, QWidget* p) { return openUpdateTBVRSUPL(store, q, r, p); }, parent);
}

// Types of obligor.

ListDecl browseVrsteObveznikaDeclaration() {
  return codeList(QStringLiteral("Vrsta obveznika"), "TBVRSOBV", QStringLiteral("REDOSLIJED: Šifra "),
                  QStringLiteral("Šifra"), "s2", QStringLiteral("vrsta obveznika"));
}

FormDecl updateTBVRSOBVDeclaration(Request request) {
  FormDecl d = codeForm(request, "TBVRSOBV", QStringLiteral("VRSTE OBVEZNIKA"));
  d.fields = {{QStringLiteral("Šifra &obveznika"), "SIFRA", "s2"},
              {QStringLiteral("S&kraćeni opis"), "SKROPIS", "s80"},
              {QStringLiteral("O&pis pojma"), "OPIS", "s240"},
              choiceDaNe(QStringLiteral("MB &građana obavezan podatak"), "MBG"),
              choiceDaNe(QStringLiteral("&MB obavezna podatak"), "MB01")};
  return d;
}

RecordForm* openUpdateTBVRSOBV(DataStore& store, Request request, const Record& record, QWidget* parent) {
  return makeForm(store, updateTBVRSOBVDeclaration(request), request, record, parent);
}

ListWindow* openBrowseVrsteObveznika(DataStore& store, QWidget* parent) {
  return openCodeTableList(
      store, browseVrsteObveznikaDeclaration(),
      [&store](Request q, const Record& r, QWidget* p) { return openUpdateTBVRSOBV(store, q, r, p); }, parent);
}

// Bases of insurance.

ListDecl browseOsnovObracunaDeclaration() {
  ListDecl d = codeList(QStringLiteral("Pregled osnova obračuna"), "TBOSNOBR", QStringLiteral("REDOSLIJED: Šifra"),
                        QStringLiteral("Sifra"), "s2", QStringLiteral("osnova obračuna"));
  // Tab zero is the single KEYSIFRA tab that codeList creates, so indexing it stays in range.
  d.tabs[0].locatorPrompt = QStringLiteral("Šifra osonove obračuna");
  d.tabs[0].locatorToolTip = QStringLiteral("Traži se po šifri osnove obračuna");
  // Only the print button's caption changes; its action and tool tip stay as codeButtons made
  // them.
  for (ListButton& b : d.buttons)
    if (b.action == ListAction::Print) b.text = QStringLiteral("&Ispis");
  return d;
}

FormDecl updateTBOSNOBRDeclaration(Request request) {
  FormDecl d = codeForm(request, "TBOSNOBR", QStringLiteral("PODACI O OSNOVI OBRAČUNA"));
  d.fields = {{QStringLiteral("Ši&fra"), "SIFRA", "s2"},
              {QStringLiteral("S&kraćeni opis"), "SKROPIS", "s80"},
              {QStringLiteral("O&pis"), "OPIS", "s240"}};
  return d;
}

RecordForm* openUpdateTBOSNOBR(DataStore& store, Request request, const Record& record, QWidget* parent) {
  return makeForm(store, updateTBOSNOBRDeclaration(request), request, record, parent);
}

ListWindow* openBrowseOsnovObracuna(DataStore& store, QWidget* parent) {
  return openCodeTableList(
      store, browseOsnovObracunaDeclaration(),
      [&store](Request q, const Record& r, QWidget* p) { return openUpdateTBOSNOBR(store, q, r, p); }, parent);
}

// Marks of service with increased duration.

ListDecl browseOznakaStazaDeclaration() {
  return codeList(QStringLiteral("Staž s uvećanim trajanjem"), "TBOZNSTA",
                  QStringLiteral("REDOSLIJED: Šifra vrste staža"), QStringLiteral("Šifra"), "s1",
                  QStringLiteral("oznaka staža"));
}

FormDecl updateTBOZNSTADeclaration(Request request) {
  FormDecl d = codeForm(request, "TBOZNSTA", QStringLiteral("OZNAKE STAŽA"));
  d.fields = {{QStringLiteral("Šifra &staža"), "SIFRA", "s1"},
              {QStringLiteral("S&kraćeni opis"), "SKROPIS", "s80"},
              {QStringLiteral("O&pis staža"), "OPIS", "s180"}};
  return d;
}

RecordForm* openUpdateTBOZNSTA(DataStore& store, Request request, const Record& record, QWidget* parent) {
  return makeForm(store, updateTBOZNSTADeclaration(request), request, record, parent);
}

ListWindow* openBrowseOznakaStaza(DataStore& store, QWidget* parent) {
  return openCodeTableList(
      store, browseOznakaStazaDeclaration(),
      [&store](Request q, const Record& r, QWidget* p) { return openUpdateTBOZNSTA(store, q, r, p); }, parent);
}

// Municipalities and cities.

ListDecl browseOpcineDeclaration() {
  ListDecl d;
  d.title = QStringLiteral("Šifarnik - Općine i gradovi");
  d.helpTopic = kHelp;
  d.label = "TBOPCINE";
  // Three tabs, each pairing a key with the field its locator searches: by number, by code and by
  // name.
  d.tabs = {
      {QStringLiteral("REDOSLJED: Redni broj"), "KEYREDB", QStringLiteral("&Redni broj"), "REDBROJ",
       QStringLiteral("Traži se po rednom broju")},
      {QStringLiteral("Šifra općine grada"), "KEYSIFRA", QStringLiteral("Šifra općine &grada"), "SIFRA",
       QStringLiteral("Traži se po šifri općine/grada")},
      {QStringLiteral("Naziv općine"), "KEYNAZIV", QStringLiteral("&Naziv općine"), "NAZIV",
       QStringLiteral("Traži se po nazivu općine/grada")},
  };
  d.columns = {{QStringLiteral(" Rbr"), "REDBROJ", "n4"},
               {QStringLiteral("Šifra"), "SIFRA", "s4"},
               {QStringLiteral("Naziv općine"), "NAZIV", "s40"}};
  d.buttons = codeButtons(QStringLiteral("&Promijeni"), QStringLiteral("općina ili grad"));
  // One printed list per tab, each in that tab's order.
  d.buttons.erase(d.buttons.begin() + 4);
  const QString orders[] = {QStringLiteral("po rednom broju"), QStringLiteral("redom kako su upisane"),
                            QStringLiteral("po nazivu")};
  // Inserting at the same index from the last tab down leaves the buttons in tab order. Tab 2 goes
  // in first, tab 1 pushes it to index five, then tab 0 takes index four, so tabs 0, 1 and 2 sit
  // at indices four to six, before Close and Help.
  for (int tab = 2; tab >= 0; --tab)
    d.buttons.insert(d.buttons.begin() + 4, {ListAction::Print, QStringLiteral(" &Ispiši"),
                                             QStringLiteral("Ispis općina i gradova ") + orders[tab], tab});
  return d;
}

FormDecl updateTBOPCINEDeclaration(Request request, Globals& GLO) {
  FormDecl d = codeForm(request, "TBOPCINE", QStringLiteral("Osnovni podaci"));
  FormField number{QStringLiteral("&Redni broj"), "REDBROJ", "n4"};
  number.readOnly = true;  // the record layer numbers a new one
  FormField code{QStringLiteral("Ši&fra općine/grada"), "SIFRA", "s4"};
  // GLO is held by reference and passed to MunicipalityCodeCheck each time the code field is left.
  code.onLeave = [&GLO](const Record& r, Reporter& out) {
    TBOPCINE opc;
    fromRecord(r, opc);
    return leaveMunicipalityCode(GLO, opc, out);
  };
  FormField city{QStringLiteral("&Grad"), "GRAD", "s1"};
  city.kind = FieldKind::Radio;
  // GRAD stores a single N or D, matching its "s1" picture.
  city.choices = {{QStringLiteral("N"), "N"}, {QStringLiteral("D"), "D"}};
  d.fields = {number, code, {QStringLiteral("&Naziv općine/grada"), "NAZIV", "s40"}, city};
  return d;
}

RecordForm* openUpdateTBOPCINE(DataStore& store, Globals& GLO, Request request, const Record& record,
                               QWidget* parent) {
  return makeForm(store, updateTBOPCINEDeclaration(request, GLO), request, record, parent);
}

ListWindow* openBrowseOpcine(DataStore& store, Globals& GLO, QWidget* parent) {
  return openCodeTableList(
      store, browseOpcineDeclaration(),
      [&store, &GLO](Request q, const Record& r, QWidget* p) { return openUpdateTBOPCINE(store, GLO, q, r, p); },
      parent);
}

// Contribution rates.

ListDecl browseStopeDeclaration() {
  ListDecl d;
  d.title = QStringLiteral("Stope doprinosa za mirovinsko osiguranje");
  d.helpTopic = kHelp;
  d.label = "TBSTOPE";
  // The rates list has one tab, ordered by KEYOSNOV, whose locator searches VRSTOBRACUNA.
  d.tabs = {{QStringLiteral("REDOSLJED: Osnov obračuna"), "KEYOSNOV", QStringLiteral("&Osnov obračuna"),
             "VRSTOBRACUNA", QStringLiteral("Traži se po vrsti obračuna")}};
  d.columns = {{QStringLiteral("VO"), "VRSTOBRACUNA", "s2"},
               {QStringLiteral("VOB"), "VRSTAOBVEZNIKA", "s2"},
               {QStringLiteral("OO"), "OSNOVOBRA", "s2"},
               {QStringLiteral("B"), "STAZ", "s1"},
               {QStringLiteral("Član"), "CLANDN", "s1"},
               {QStringLiteral("I. stup (iz)"), "PRVISTUP1", "n-7.2"},
               {QStringLiteral("I. stup (na)"), "PRVISTUP2", "n-7.2"},
               {QStringLiteral("II. stup (iz)"), "DRUGISTUP1", "n-7.2"},
               {QStringLiteral("II. stup (na)"), "DRUGISTUP2", "n-7.2"}};
  d.buttons = codeButtons(QStringLiteral("&Promijeni"), QStringLiteral("stopa doprinosa"));
  return d;
}

FormDecl updateTBSTOPEDeclaration(Request request, DataStore& store) {
  FormDecl d = codeForm(request, "TBSTOPE", QStringLiteral("OBRAČUNSKI KOEFICIJENTI"));
  FormField member{QStringLiteral("Osoba je &član OMF (D/N)"), "CLANDN", "s1"};
  member.toolTip = QStringLiteral("Član D/N");
  FormField service = codeDropList(QStringLiteral("&Uvećani staž"), "STAZ", "s1",
                                   {"TBOZNSTA", "KEYSIFRA", "SKROPIS", "SIFRA"}, store);
  service.toolTip = QStringLiteral("Staž s uvećanim trajanjem");
  FormField pay1{QStringLiteral("na plaću"), "PRVISTUP2", "N5`2"};
  // sameRow puts each "na plaću" rate beside the "iz plaće" rate just before it, so the order of
  // d.fields matters.
  pay1.sameRow = true;
  FormField pay2{QStringLiteral("na plaću"), "DRUGISTUP2", "N5`2"};
  pay2.sameRow = true;
  // Each drop list names its code table and some of that table's fields. The description shown
  // beside the field comes from SKROPIS through codeShortDescription, whichever fields the list
  // names.
  d.fields = {
      codeDropList(QStringLiteral("&Vrst obračuna"), "VRSTOBRACUNA", "s2", {"TBVRSUPL", "KEYSIFRA", "OPIS", "SIFRA"},
                   store),
      member,
      codeDropList(QStringLiteral("Vrsta o&bveznika:"), "VRSTAOBVEZNIKA", "s2", {"TBVRSOBV", "", "SKROPIS", "SIFRA"},
                   store),
      codeDropList(QStringLiteral("&Osnov obračuna"), "OSNOVOBRA", "s2", {"TBOSNOBR", "", "SKROPIS", "SIFRA"}, store),
      service,
      {QStringLiteral("Stope za MO &I stup (%) iz plaće"), "PRVISTUP1", "N5`2"},
      pay1,
      {QStringLiteral("Stope za MO I&I. stup (%) iz plaće"), "DRUGISTUP1", "N5`2"},
      pay2,
  };
  return d;
}

RecordForm* openUpdateTBSTOPE(DataStore& store, Request request, const Record& record, QWidget* parent) {
  return makeForm(store, updateTBSTOPEDeclaration(request, store), request, record, parent);
}

ListWindow* openBrowseStope(DataStore& store, QWidget* parent) {
  return openCodeTableList(
      store, browseStopeDeclaration(),
      [&store](Request q, const Record& r, QWidget* p) { return openUpdateTBSTOPE(store, q, r, p); }, parent);
}

// The list of every code table.

ListWindow* openCodeTableList(DataStore& store, ListDecl decl, CodeFormFactory form, QWidget* parent) {
  auto* list = new ListWindow(store, std::move(decl), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  list->onAction = [&store, form](ListWindow& w, ListAction action, const Record* current) {
    Request request = Request::View;
    // Without a current row, a blank record of the list's label is used. Only Add goes on with it;
    // the check after the switch stops Change and Remove.
    Record record = current ? *current : Record(*findLabel(w.declaration().label));
    switch (action) {
      case ListAction::Select:
        // Select closes the list through its own Close action, and only when there is a current
        // row.
        if (current) w.trigger(ListAction::Close);
        return;
      case ListAction::Print: {
        // The municipalities print in the order of the tab the button is on.
        static const char* orders[] = {"number", "file", "name"};
        // With no tab bar the index is 0, and anything outside 0..2 is clamped, so orders[tab]
        // stays in range. When codeListFor finds no list for the label and order name, nothing is
        // printed.
        int tab = w.tabBar() ? std::clamp(w.tabBar()->currentIndex(), 0, 2) : 0;
        if (auto list = codeListFor(w.declaration().label, orders[tab]))
          showPrintout(&w, print::codeListJob(*list, store), w.reporter());
        return;
      }
      case ListAction::Add: {
        request = Request::Insert;
        RecordFile file(store, record.def());
        Error e = file.open();
        // prime prepares the blank record for a new row before the form sees it. An error from
        // open or prime is reported and no form opens.
        if (!e) e = file.prime(record);
        if (e) {
          w.reporter().message(e.text);
          return;
        }
        break;
      }
      case ListAction::Change: request = Request::Change; break;
      case ListAction::Remove: request = Request::Delete; break;
      // Close, Help and any other action end here without opening a form.
      default: return;
    }
    // Change and Remove need a current row.
    if (!current && request != Request::Insert) return;
    RecordForm* f = form(request, record, &w);
    // The list window owns the connection, so it ends with that window. Only a completed form
    // refreshes the list, and the cursor then moves to the row matching the form's final record.
    QObject::connect(f, &QDialog::finished, &w, [&w, f](int) {
      if (f->response() != Response::Completed) return;
      w.refresh();
      Record at = f->record();
      w.setCurrentRow(w.model()->locate(at));
    });
    // The secondary window's name is "Update" plus the table label, for example "UpdateTBOPCINE".
    openSecondary(&w, f, QStringLiteral("Update") + QString::fromStdString(w.declaration().label));
  };
  return list;
}

}  // namespace kdm::ui
