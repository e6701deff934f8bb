// The windows that show what an import run left: the error list with its
// form, the two reviews of the lines read with theirs, and the result
// window. The lists and forms edit the working files through the record
// layer and nothing else: the next run empties them anyway.
#include "codetables/ui/codetable_windows.h"
#include "import/ui/import_windows.h"

namespace kdm::ui {
namespace {

// Help topic shared by the error list, its form and both reviews; the result window further down
// sets none.
const QString kHelp = QStringLiteral("Upute za obradu");

// A form of a working file: the record layer stores what it is asked to.
RecordForm* storingForm(DataStore& store, FormDecl decl, Request request, const Record& record, QWidget* parent) {
  auto* form = new RecordForm(store, std::move(decl), request, record, parent);
  // The form frees itself when closed, so the caller keeps no pointer to it after that.
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Saving goes straight to storeRecord with the request the form was opened for. The lambda holds
  // the store by reference, so the store must outlive every form made here.
  form->onSave = [&store, request](Record& r, Reporter& out) { return storeRecord(store, request, r, out); };
  return form;
}

}  // namespace

ListDecl pregledGresakaDeclaration() {
  ListDecl d;
  d.title = QStringLiteral("Pregled uočenih grešaka");
  d.helpTopic = kHelp;
  d.label = "TBGRESKE";
  // A single tab, so the list has one order: the key KEYREDBROJ, searched on RB, the same field
  // the first column shows.
  d.tabs = {{QString(), "KEYREDBROJ", QStringLiteral("&Rbr"), "RB", QStringLiteral("Traži se po rednom broju")}};
  d.columns = {
      // Wider than four digits: a large file has more findings than that.
      {QStringLiteral("Rb"), "RB", "n7"},
      {QStringLiteral("MBG"), "JMBG", "s13"},
      {QStringLiteral("Opis"), "OPIS", "s80"},
  };
  d.buttons = {
      {ListAction::Select, QStringLiteral("O&daberi"), QStringLiteral("Odaberi označeni redak")},
      {ListAction::Add, QStringLiteral("&Dodaj"), QStringLiteral("Upis nove greške")},
      {ListAction::Change, QStringLiteral("Otvori"), QStringLiteral("Promjena označene greške")},
      {ListAction::Remove, QStringLiteral("&Obriši"), QStringLiteral("Obriši označeni redak")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
      {ListAction::Help, QStringLiteral("Upu&te"), QStringLiteral("Upute za rad")},
  };
  return d;
}

FormDecl updateGreskaDeclaration(Request request) {
  FormDecl d;
  // Insert and Delete get their own titles; every other request, Change included, gets the last
  // one. The declaration is built anew for each form, so the title always follows the request it
  // is opened with.
  d.title = request == Request::Insert   ? QStringLiteral("Dodavanje podataka")
            : request == Request::Delete ? QStringLiteral("Brisanje podataka")
                                         : QStringLiteral("Promjena podataka");
  d.label = "TBGRESKE";
  d.group = QStringLiteral("PREUZETI PODACI I OPIS GREŠKE");
  d.okText = QStringLiteral("&U redu");
  d.cancelText = QStringLiteral("&Zatvori");
  d.helpText = QStringLiteral("Upu&te");
  d.helpTopic = kHelp;
  // The month and the end of the period are built apart only to set sameRow. Each is listed right
  // after the field it pairs with: the month after the year, the end after the start of the
  // period.
  FormField month{QStringLiteral("I.2 M&jesec"), "OBRMJE", "s2"};
  month.sameRow = true;
  FormField to{QStringLiteral("&do"), "OBRRAZD2", "s2"};
  to.sameRow = true;
  // The field names are the columns of TBGRESKE, the label the record layer stores under, so a
  // renamed column must change here too.
  d.fields = {
      {QStringLiteral("&Opis greške"), "OPIS", "s80"},
      {QStringLiteral("II.1 &MB obveznika"), "MB", "s12"},
      {QStringLiteral("II.2 MB&G obveznika"), "MB2", "s13"},
      {QStringLiteral("II.5 &Vrsta obveznika"), "VRSOBV", "s2"},
      {QStringLiteral("IV.1 MBG o&sobe"), "JMBG", "s13"},
      {QStringLiteral("IV.2 &Prezime i ime"), "PREZIME", "s50"},
      {QStringLiteral("Č&lan OMF (D/N)"), "CLANDN", "s1"},
      {QStringLiteral("IV.3 Općin&a"), "OPCINA", "s4"},
      {QStringLiteral("IV.4 Osnov o&bračuna"), "OSNOVA1", "s2"},
      {QStringLiteral("B- Uvećani sta&ž"), "OSNOVA3", "s1"},
      {QStringLiteral("I.3 Vrsta uplat&e"), "VRSTAUPLA", "s2"},
      {QStringLiteral("I.2 Obračunska godi&na"), "GODOBRA", "s4"},
      month,
      {QStringLiteral("IV.5 &Razdoblje od"), "OBRRAZD1", "s2"},
      to,
      {QStringLiteral("IV.&7"), "IZNOS7", "s15"},
      {QStringLiteral("IV.&8"), "IZNOS8", "s15"},
      {QStringLiteral("IV.&9"), "IZNOS9", "s15"},
      {QStringLiteral("IV.1&0"), "IZNOS10", "s15"},
      {QStringLiteral("IV.1&1"), "IZNOS11", "s15"},
  };
  return d;
}

ListWindow* openPregledGresaka(DataStore& store, QWidget* parent) {
  // The list calls the lambda whenever it needs a form, passing the request, the marked record and
  // the parent window. It gets back a storing form whose title matches that request.
  return openCodeTableList(
      store, pregledGresakaDeclaration(),
      [&store](Request q, const Record& r, QWidget* p) {
        return storingForm(store, updateGreskaDeclaration(q), q, r, p);
      },
      parent);
}

// One declaration serves both reviews: accepted picks TBOSIGU2 and its captions, false picks
// TBOSIGU3. Both keep the single tab on KEYPREZIME, searched on PREZIME.
ListDecl reviewDeclaration(bool accepted) {
  ListDecl d;
  d.title = accepted ? QStringLiteral("Pregled ispravnih ulaznih podataka") : QStringLiteral("Pregled ulaznih podataka");
  d.helpTopic = kHelp;
  d.label = accepted ? "TBOSIGU2" : "TBOSIGU3";
  d.tabs = {{QString(), "KEYPREZIME",
             accepted ? QStringLiteral("&Prezime i ime") : QStringLiteral("REDOSLIJED: &Prezime i ime"), "PREZIME",
             QStringLiteral("Traži se po prezimenu i imenu")}};
  // The two reviews differ only in captions and in the width of the name column; the fields shown
  // are the same.
  d.columns = {
      {QStringLiteral("MBG"), "JMBG", "s13"},
      accepted ? Column{QStringLiteral("Prezime i ime osiguranika"), "PREZIME", "s36"}
               : Column{QStringLiteral("Prezime i ime"), "PREZIME", "s35"},
      {QStringLiteral("Općina"), "OPCINA", "s4"},
      {QStringLiteral("OMF"), "CLANDN", "s1"},
      {accepted ? QStringLiteral(" OO") : QStringLiteral("OO"), "OSNOVA1", "s2"},
      {QStringLiteral(" B"), "OSNOVA3", "s1"},
      {QStringLiteral("Godina"), "GODOBRA", "N04"},
      {accepted ? QStringLiteral("Mjesec") : QStringLiteral(" Mjesec"), "OBRMJE", "N02"},
      {QStringLiteral("Od"), "OBRRAZD1", "N02"},
      {QStringLiteral("Do"), "OBRRAZD2", "N02"},
  };
  // Five buttons; unlike the error list there is no help button.
  d.buttons = {
      {ListAction::Select, QStringLiteral("O&daberi"), QStringLiteral("Odaberi označeni redak")},
      {ListAction::Add, QStringLiteral("&Dodaj"), QStringLiteral("Upis novog retka")},
      {ListAction::Change, QStringLiteral("&Otvori"), QStringLiteral("Pregled i promjena označenog retka")},
      {ListAction::Remove, QStringLiteral("&Obriši"), QStringLiteral("Obriši označeni redak")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
  };
  return d;
}

FormDecl updateReviewDeclaration(bool accepted, Request request) {
  FormDecl d;
  // Insert gets its own title and any other request the review title. The label follows accepted
  // just as in reviewDeclaration, so the list and its form work on the same file.
  d.title = request == Request::Insert ? QStringLiteral("Record Will Be Added") : QStringLiteral("Pregled ulaznih podataka");
  d.label = accepted ? "TBOSIGU2" : "TBOSIGU3";
  d.group = QStringLiteral("ULAZNI PODATAK");
  d.okText = QStringLiteral("&Izlaz");
  d.cancelText = QStringLiteral("&Zatvori");
  // The month and the end of the period have no visible prompt. Their accessibleName still names
  // them for assistive tools, and sameRow is set on each as in the error form.
  FormField month{QString(), "OBRMJE", "N02"};
  month.sameRow = true;
  month.accessibleName = QStringLiteral("Obračunski mjesec");
  FormField to{QString(), "OBRRAZD2", "N02"};
  to.sameRow = true;
  to.accessibleName = QStringLiteral("Razdoblje do");
  // One picture shared by the five amount fields, so all amounts are edited alike.
  const char* amount = "N-_15`2";
  d.fields = {
      {accepted ? QStringLiteral("&MBG osobe:") : QStringLiteral("&MBG osobe"), "JMBG", "s13"},
      {QStringLiteral("&Prezime i ime"), "PREZIME", "s60"},
      {QStringLiteral("Č&lan OMF"), "CLANDN", "s1"},
      {QStringLiteral("Općin&a"), "OPCINA", "s4"},
      {QStringLiteral("Osnova o&bračuna"), "OSNOVA1", "s2"},
      {accepted ? QStringLiteral("Oznaka &uvečanog staža") : QStringLiteral("&Uvećani staž"), "OSNOVA3", "s1"},
      {QStringLiteral("Obračunska &godina"), "GODOBRA", "N04"},
      month,
      {QStringLiteral("&Razdoblje"), "OBRRAZD1", "N02"},
      to,
      {QStringLiteral("&Vrsta uplate"), "VRSUPL", "s2"},
      {QStringLiteral("IV.&7.   Iznos obračunane plaće/naknade/drugog dohoka"), "IZNOS7", amount},
      {QStringLiteral("IV.&8.  Iznos osnovice za obračun doprinosa za MO"), "IZNOS8", amount},
      {QStringLiteral("IV.&9.  Iznos doprinosa za I. stup"), "IZNOS9", amount},
      {QStringLiteral("IV.1&0. Iznos doprinosa za II. stup MO"), "IZNOS10", amount},
      {QStringLiteral("IV.1&1. Iznos ispaćene plaće/naknade/drugog dohotka"), "IZNOS11", amount},
  };
  return d;
}

namespace {

ListWindow* openReview(DataStore& store, bool accepted, QWidget* parent) {
  return openCodeTableList(
      store, reviewDeclaration(accepted),
      [&store, accepted](Request q, const Record& r, QWidget* p) {
        return storingForm(store, updateReviewDeclaration(accepted, q), q, r, p);
      },
      parent);
}

}  // namespace

// The review over TBOSIGU2.
ListWindow* openPregeldPreuzetih(DataStore& store, QWidget* parent) { return openReview(store, true, parent); }
// The review over TBOSIGU3.
ListWindow* openPregledUlaznogFile(DataStore& store, QWidget* parent) { return openReview(store, false, parent); }

RecordForm* openIzvjesce(DataStore& store, const ImportResult& result, QWidget* parent) {
  // The result window is a form over a local label, IZV, not a working file. The record is filled
  // here from the ImportResult, every field is read-only, and the OK button is hidden, so closing
  // is the only action left.
  FormDecl d;
  d.title = QStringLiteral("Izvješće o obavljenoj obradi");
  // The names declared here are the ones the record is filled by below, so a renamed field must
  // change in both places. The counts are Long and the day, year and month parts Short.
  d.local = localLabel("IZV", {
                                  {"PROCITANO", FieldType::Long, 0, 0},
                                  {"ISPRAVNO", FieldType::Long, 0, 0},
                                  {"UPOZORENJA", FieldType::Long, 0, 0},
                                  {"MB", FieldType::String, 8, 0},
                                  {"MBG", FieldType::String, 13, 0},
                                  {"DANOD", FieldType::Short, 0, 0},
                                  {"DANDO", FieldType::Short, 0, 0},
                                  {"VRSUPL", FieldType::String, 2, 0},
                                  {"GODINA", FieldType::Short, 0, 0},
                                  {"MJESEC", FieldType::Short, 0, 0},
                                  {"NAPOMENA", FieldType::String, 50, 0},
                              });
  d.cancelText = QStringLiteral("Zatvori");
  const QString counts = QStringLiteral("REZULTAT OBRADE"), criteria = QStringLiteral("KRITERIJ ZA PRETRAŽIVANJE");
  // field() decodes the prompt as UTF-8, since these plain literals hold letters such as č. It
  // also sets the group, which splits the fields into the counts and the search criteria.
  auto field = [](const char* prompt, const char* name, const char* picture, const QString& group) {
    FormField f{QString::fromUtf8(prompt), name, picture};
    f.group = group;
    return f;
  };
  FormField to = field("do", "DANDO", "N02", criteria);
  to.sameRow = true;
  FormField month = field("mjesec", "MJESEC", "N02", criteria);
  month.sameRow = true;
  // The note has neither a prompt nor a group; only accessibleName names it.
  FormField note{QString(), "NAPOMENA", "s50"};
  note.accessibleName = QStringLiteral("Napomena");
  // Counts of up to nine digits: a payroll file may have millions of lines.
  d.fields = {
      field("Ukupno obrađeno redaka", "PROCITANO", "n9", counts),
      field("Retci koji zadovoljavaju kontrolama", "ISPRAVNO", "n9", counts),
      field("Podaci sa upozorenjima", "UPOZORENJA", "n9", counts),
      field("MB firme", "MB", "s8", criteria),
      field("MBG", "MBG", "s13", criteria),
      field("Vremensko razdoblje", "DANOD", "N02", criteria),
      to,
      field("Vrsta uplate", "VRSUPL", "s2", criteria),
      field("Obračunska godina", "GODINA", "N04", criteria),
      month,
      note,
  };
  // The record takes its layout from the local label. Each value is set at the index looked up by
  // its name, so the order of these calls does not matter.
  Record r(*d.local);
  r.setInteger(r.index("PROCITANO"), result.read);
  r.setInteger(r.index("ISPRAVNO"), result.accepted);
  r.setInteger(r.index("UPOZORENJA"), result.marked);
  r.setText(r.index("MB"), result.MB);
  r.setText(r.index("MBG"), result.MBG);
  r.setInteger(r.index("DANOD"), result.dayFrom);
  r.setInteger(r.index("DANDO"), result.dayTo);
  r.setText(r.index("VRSUPL"), result.type);
  r.setInteger(r.index("GODINA"), result.year);
  r.setInteger(r.index("MJESEC"), result.month);
  r.setText(r.index("NAPOMENA"), result.note);
  // Shown as it reads best, in fields that take no typing, not greyed out.
  for (FormField& f : d.fields) f.readOnly = true;
  // Opened as a Change of the filled record so the form shows its values. With OK hidden and no
  // onSave set, nothing is offered for saving.
  auto* form = new RecordForm(store, std::move(d), Request::Change, r, parent);
  form->okButton()->hide();
  form->setAttribute(Qt::WA_DeleteOnClose);
  return form;
}

}  // namespace kdm::ui
