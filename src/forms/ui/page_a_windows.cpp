/*
 * Declares and opens the two page-A windows. NewCitObrazacA is a view of one TBOBRAZA record that
 * readPageA fills from GLO.KonVeza. Its printout buttons first make the shown form current again
 * through chooseForm, and its Pregled button opens that form's page-B rows. BrowseTBOBRAZACA lists
 * the records in two key orders, and its Otvori and Obriši actions pass the highlighted row to
 * chooseForm or to deleteForm. Both windows share the globals with their caller by reference.
 */
#include "forms/ui/page_a_windows.h"

#include <QLineEdit>

#include "forms/page_a.h"
#include "forms/ui/page_b_windows.h"
#include "platform/text.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

namespace {

// Has the same shape as entry in form_windows.cpp: a field with its prompt, placed in the named
// group.
FormField inGroup(const char* prompt, const char* field, const char* picture, const char* group) {
  FormField f{QString::fromUtf8(prompt), field, picture};
  f.group = QString::fromUtf8(group);
  return f;
}

}  // namespace

// The buttons capture store and GLO by reference, so both must outlive the window.
FormDecl newCitObrazacADeclaration(DataStore& store, Globals& GLO) {
  FormDecl d;
  d.title = QStringLiteral("Obrazac K-D (stranica A)");
  d.label = "TBOBRAZA";
  d.pages = {QStringLiteral("PODACI O OBVEZNIKU")};
  d.cancelText = QStringLiteral("&Zatvori");
  d.helpText = QStringLiteral("&Upute");
  d.helpTopic = QStringLiteral("Upute za rad");

  const char* basic = "I. OSNOVNI PODACI";
  const char* obligor = "II. PODACI O OBVEZNIKU UPLATE";
  const char* totals = "III. KONTROLNI PODACI PO OBVEZNIKU";
  // The identifier's sequence part; the window shows it in place of the
  // whole identifier.
  FormField id = inGroup("1. &Identifikator obrasca", "IDENTIFIKATOR", "s4", basic);
  FormField month = inGroup("2. Obračunski &mjesec", "OBRMJE", "s2", basic);
  // The second part of the MB has no prompt and sits in the row of MB01; its name is given only as
  // an accessible name.
  FormField mb2{QString(), "MB02", "s4"};
  mb2.group = QString::fromUtf8(obligor);
  mb2.sameRow = true;
  mb2.accessibleName = QStringLiteral("MB obveznika (2. dio)");
  d.fields = {
      id,
      inGroup("G&odina", "OBRGOD", "s4", basic),
      month,
      inGroup("3. &Vrsta uplate", "VRSUPLA", "s2", basic),
      inGroup("4. B&roj osiguranika za koje se podnosi obrazac K-D", "BROJOSIG", "n5", basic),
      inGroup("5. Broj &stranica B koje se prilažu stranici A", "BROJSTRANA", "n5", basic),
      inGroup("1. MB obv&eznika", "MB01", "s8", obligor),
      mb2,
      inGroup("2. MB&G", "JMBG", "s13", obligor),
      inGroup("3. &Naziv/prezime i ime", "NAZIV", "s60", obligor),
      inGroup("4. A&dresa obveznika", "ADRESA", "s60", obligor),
      inGroup("5. Vrs&ta obveznika", "VRSTOBVEZNIKA", "s2", obligor),
  };
  const std::pair<const char*, const char*> amounts[] = {
      {"&1. Iznos obračunane plaće/naknade/dohotka", "IZNOS7"},
      {"&2. Iznos osnovice za obračun doprinosa", "IZNOS8"},
      {"&3. Iznos obračunanog doprinosa za I. stup", "IZNOS9"},
      {"&4. Iznos obračunanog doprinosa za II. stup", "IZNOS10"},
      {"&6. Iznos isplaćene plaće/naknade/dohotka", "IZNOS11"},
  };
  // Each prompt is paired with its own column, from IZNOS7 to IZNOS11, and all five share one
  // picture.
  for (auto [prompt, field] : amounts) d.fields.push_back(inGroup(prompt, field, "N-18.`2", totals));
  // The control number the printout of page A carries.
  d.fields.push_back(inGroup("&Kontrolni broj", "KONZNAK", "s43", totals));

  // The printouts of the form this window shows, whatever form the globals
  // name meanwhile.
  auto printout = [&store, &GLO](auto job) {
    // The form is read back from the window's record, not from the globals. It is made current
    // only when it has a key, so a window showing no form prints whatever form the globals already
    // name.
    return [&store, &GLO, job](RecordForm& f) {
      TBOBRAZA a;
      fromRecord(f.record(), a);
      if (!isBlank(a.KONVEZA)) chooseForm(GLO, a);
      showPrintout(&f, job(GLO, store), f.reporter());
    };
  };
  d.buttons = {
      {QStringLiteral("Stranica &A"), QStringLiteral("Ispis stranice A s kontrolnim brojem"),
       printout([](Globals& g, DataStore& s) { return print::pageAJob(g, s, true); })},
      {QStringLiteral("A bez HASH"), QStringLiteral("Ispis stranice A bez kontrolnog broja"),
       printout([](Globals& g, DataStore& s) { return print::pageAJob(g, s, false); })},
      {QStringLiteral("Stranica &B"), QStringLiteral("Ispis stranica B po redoslijedu"),
       printout([](Globals& g, DataStore& s) { return print::pageBJob(g, s, false); })},
      {QStringLiteral("Stranica B-2"), QStringLiteral("Ispis stranica B po abecedi"),
       printout([](Globals& g, DataStore& s) { return print::pageBJob(g, s, true); })},
      {QStringLiteral("&Pregled"), QStringLiteral("Pregled osiguranika obrasca (stranica B)"),
       [&store, &GLO](RecordForm& f) {
         // The page-B list is bounded by this record's KONVEZA, which is blank when no form was
         // found.
         TBOBRAZA a;
         fromRecord(f.record(), a);
         openSecondary(&f, openBrowseObrazacB(store, GLO, a, &f), QStringLiteral("BrowseObrazacB"));
       }},
  };
  return d;
}

RecordForm* openNewCitObrazacA(DataStore& store, Globals& GLO, QWidget* parent) {
  // A view on a blank TBOBRAZA record; when readPageA fails, the window still opens, with empty
  // values.
  auto* form = new RecordForm(store, newCitObrazacADeclaration(store, GLO), Request::View, Record(*findLabel("TBOBRAZA")), parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  TBOBRAZA a;
  // readPageA reports a missing form itself, through the window's reporter.
  if (readPageA(GLO, store, a, form->reporter())) {
    Record rec(*findLabel("TBOBRAZA"));
    toRecord(a, rec);
    form->setRecord(rec);
    // This runs after setRecord so the stored identifier does not overwrite it; a widget of
    // another type keeps the stored value.
    if (auto* id = qobject_cast<QLineEdit*>(form->fieldWidget("IDENTIFIKATOR")))
      id->setText(QString::fromStdString(GLO.IdObrasca));
  }
  return form;
}

ListDecl browseTBOBRAZACADeclaration() {
  ListDecl d;
  d.title = QStringLiteral("Pregled slanja podataka u Valta");
  d.helpTopic = QStringLiteral("Upute za rad");
  d.label = "TBOBRAZA";
  // There are two orders: the KEYIDENTIKATOR key with a search on KONVEZA, and KEYFIRMA with a
  // search on NAZIV.
  d.tabs = {
      {QStringLiteral("REDOSLIJED: Poslodavac, godina, red. broj"), "KEYIDENTIKATOR",
       QStringLiteral("Traži se &identifikator (firma, godina i rbr):"), "KONVEZA"},
      {QStringLiteral("Naziv firme"), "KEYFIRMA", QStringLiteral("&Naziv poslodavca:"), "NAZIV"},
  };
  d.columns = {
      {QStringLiteral("Naziv/prezime i ime"), "NAZIV", "s40"},
      {QStringLiteral("Identif."), "IDENTIFIKATOR", "s7"},
      {QStringLiteral("God."), "OBRGOD", "s4"},
      {QStringLiteral("Mje."), "OBRMJE", "s2"},
      {QStringLiteral("VrsUpla"), "VRSUPLA", "s2"},
      {QStringLiteral("Osiguranika"), "BROJOSIG", "n5"},
      {QStringLiteral("Stranica"), "BROJSTRANA", "n5"},
      {QStringLiteral("Bruto"), "IZNOS7", "n10.2"},
      {QStringLiteral("Osnovica"), "IZNOS8", "n10.2"},
      {QStringLiteral("I. stup"), "IZNOS9", "n10.2"},
      {QStringLiteral("II. stup"), "IZNOS10", "n10.2"},
      {QStringLiteral("Iznos plaće"), "IZNOS11", "n10.2"},
  };
  d.buttons = {
      {ListAction::Change, QStringLiteral("&Otvori"), QStringLiteral("Stranica A označenog obrasca")},
      {ListAction::Remove, QStringLiteral("&Obriši"), QStringLiteral("Obriši označeni obrazac sa stranicama B")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
      {ListAction::Help, QStringLiteral("Upu&te"), QStringLiteral("Upute za rad")},
  };
  return d;
}

ListWindow* openBrowseTBOBRAZACA(DataStore& store, Globals& GLO, QWidget* parent) {
  auto* list = new ListWindow(store, browseTBOBRAZACADeclaration(), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  // An action that arrives without a highlighted row is ignored.
  list->onAction = [&store, &GLO](ListWindow& w, ListAction action, const Record* current) {
    if (!current) return;
    TBOBRAZA a;
    fromRecord(*current, a);
    switch (action) {
      case ListAction::Change: {
        // Must run first, because openNewCitObrazacA reads the form named by GLO.KonVeza.
        chooseForm(GLO, a);
        openSecondary(&w, openNewCitObrazacA(store, GLO, &w), QStringLiteral("NewCitObrazacA"));
        return;
      }
      case ListAction::Remove:
        // A declined question leaves the list as it is. A refused delete is reported by
        // deleteForm, and the list is refreshed either way.
        if (!w.reporter().ask(QString::fromUtf8(kDeleteQuestion))) return;
        deleteForm(store, a.KONVEZA, w.reporter());
        w.refresh();
        return;
      default: return;
    }
  };
  return list;
}

}  // namespace kdm::ui
