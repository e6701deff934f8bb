// NewPreuzmiPodatke "Formiranje obrazaca K-Dm na temelju preuzetih
// podataka": the obligor, period, file and delivery of a form from a
// payroll file, the forming on a worker thread, and the buttons of the
// delivery that follows.
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include "codetables/codetables.h"
#include "forms/form_creation.h"
#include "forms/ui/page_a_windows.h"
#include "import/input_check.h"
#include "import/payroll_forms.h"
#include "import/ui/file_entry.h"
#include "import/ui/import_windows.h"
#include "import/ui/paced_reporter.h"
#include "submission/ui/collective_windows.h"
#include "submission/ui/copy_windows.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {
namespace {

// These texts are both the radio buttons' labels and the values stored in NACINSLANJA.
// showDelivery and deliveryMode compare the stored value against them.
const char* const kSingle = "Pojedinačno slanje";
const char* const kCollective = "Zbirno slanje";

// The window once it exists, and what its record holds beside the globals.
struct FormsWindow {
  // writeFields looks the description up through this, so it must be set before the first
  // writeFields call, as openNewPreuzmiPodatke does.
  DataStore* store = nullptr;
  // Null until openNewPreuzmiPodatke creates the form. leaveCheck and onSave reach the form
  // through it.
  RecordForm* form = nullptr;
  // The input path. openPayrollForms fills it, readFields refreshes it, and on save it is copied
  // by value into the worker.
  std::string file;
  std::string mode;  // LOC:NacinSlanja
};

// Indices are looked up by name, so the order in formsLabel does not matter.
struct Fields {
  int FIRMA, VRSUPL, VRSTUPLATE, OBRGODINA, OBRMJESEC, DANOD, DANDO, GODISPLATE, MJISPLATE, DATSLANJA, ZADBROJ, DATOTEKA,
      NACINSLANJA, IZBORPOSLA, ISPISKB;
  explicit Fields(const LabelDef& d)
      : FIRMA(d.fieldIndex("FIRMA")), VRSUPL(d.fieldIndex("VRSUPL")), VRSTUPLATE(d.fieldIndex("VRSTUPLATE")),
        OBRGODINA(d.fieldIndex("OBRGODINA")),
        OBRMJESEC(d.fieldIndex("OBRMJESEC")), DANOD(d.fieldIndex("DANOD")), DANDO(d.fieldIndex("DANDO")),
        GODISPLATE(d.fieldIndex("GODISPLATE")), MJISPLATE(d.fieldIndex("MJISPLATE")),
        DATSLANJA(d.fieldIndex("DATSLANJA")), ZADBROJ(d.fieldIndex("ZADBROJ")), DATOTEKA(d.fieldIndex("DATOTEKA")),
        NACINSLANJA(d.fieldIndex("NACINSLANJA")), IZBORPOSLA(d.fieldIndex("IZBORPOSLA")),
        ISPISKB(d.fieldIndex("ISPISKB")) {}
};

// Beside the check window's fields, it holds the send date, the last number, the two radio fields
// of the delivery and the one-letter ISPISKB.
std::shared_ptr<const LabelDef> formsLabel() {
  return localLabel("LOC", {
                               {"FIRMA", FieldType::Short, 0, 0},
                               {"VRSUPL", FieldType::String, 2, 0},
                               {"VRSTUPLATE", FieldType::String, 60, 0},
                               {"OBRGODINA", FieldType::Short, 0, 0},
                               {"OBRMJESEC", FieldType::Short, 0, 0},
                               {"DANOD", FieldType::Short, 0, 0},
                               {"DANDO", FieldType::Short, 0, 0},
                               {"GODISPLATE", FieldType::Short, 0, 0},
                               {"MJISPLATE", FieldType::Short, 0, 0},
                               {"DATSLANJA", FieldType::Date, 0, 0},
                               {"ZADBROJ", FieldType::Short, 0, 0},
                               {"DATOTEKA", FieldType::String, 255, 0},
                               {"NACINSLANJA", FieldType::String, 20, 0},
                               {"IZBORPOSLA", FieldType::String, 20, 0},
                               {"ISPISKB", FieldType::String, 1, 0},
                           });
}

// The fields as typed into GLO and the window's own values.
void readFields(const Record& r, Globals& GLO, FormsWindow& w) {
  // Unlike the check window, every period and delivery value goes to GLO; only the file and the
  // mode stay in the window state. FIRMA is not read back here either.
  const Fields f(r.def());
  auto shortOf = [&r](int i) { return static_cast<std::int16_t>(r.integer(i)); };
  GLO.VrsUpl = r.text(f.VRSUPL);
  GLO.ObrGodina = shortOf(f.OBRGODINA);
  GLO.ObrMjesec = shortOf(f.OBRMJESEC);
  GLO.DanOd = shortOf(f.DANOD);
  GLO.DanDo = shortOf(f.DANDO);
  GLO.GodIsplate = shortOf(f.GODISPLATE);
  GLO.MjIsplate = shortOf(f.MJISPLATE);
  GLO.DatSlanja = r.date(f.DATSLANJA);
  GLO.ZadBroj = shortOf(f.ZADBROJ);
  GLO.IzborPosla = r.text(f.IZBORPOSLA);
  GLO.IspisKB = r.text(f.ISPISKB);
  w.file = r.text(f.DATOTEKA);
  w.mode = r.text(f.NACINSLANJA);
}

// Rebuilds the whole record from GLO and the window state. It reads the code table through
// w.store, which must already be set.
void writeFields(Record& r, const Globals& GLO, const FormsWindow& w) {
  const Fields f(r.def());
  r.setInteger(f.FIRMA, GLO.Firma);
  r.setText(f.VRSUPL, GLO.VrsUpl);
  r.setText(f.VRSTUPLATE, codeShortDescription(*w.store, "TBVRSUPL", GLO.VrsUpl));
  r.setInteger(f.OBRGODINA, GLO.ObrGodina);
  r.setInteger(f.OBRMJESEC, GLO.ObrMjesec);
  r.setInteger(f.DANOD, GLO.DanOd);
  r.setInteger(f.DANDO, GLO.DanDo);
  r.setInteger(f.GODISPLATE, GLO.GodIsplate);
  r.setInteger(f.MJISPLATE, GLO.MjIsplate);
  r.setDate(f.DATSLANJA, GLO.DatSlanja);
  r.setInteger(f.ZADBROJ, GLO.ZadBroj);
  r.setText(f.IZBORPOSLA, GLO.IzborPosla);
  r.setText(f.ISPISKB, GLO.IspisKB);
  r.setText(f.DATOTEKA, w.file);
  r.setText(f.NACINSLANJA, w.mode);
}

// A check of the core on leaving a field: the fields go to GLO first, and
// what the check changed in GLO (the payment year follows the year) is
// shown at once.
std::function<bool(const Record&, Reporter&)> leaveCheck(Globals& GLO, const std::shared_ptr<FormsWindow>& state,
                                                         std::function<bool(Reporter&)> check) {
  // readFields runs before the check, so the check sees the current entries. writeFields runs
  // after it, on a copy, to find what the check changed in GLO.
  return [&GLO, state, check](const Record& r, Reporter& out) {
    readFields(r, GLO, *state);
    const bool passed = check(out);
    Record shown = r;
    writeFields(shown, GLO, *state);
    bool changed = false;
    // Compares each field as formatted and stops at the first difference. The form is set again
    // only when some field differs, so a check that changed nothing leaves the form untouched.
    for (int i = 0; i < shown.size() && !changed; ++i) changed = shown.format(i) != r.format(i);
    if (changed) state->form->setRecord(shown);
    return passed;
  };
}

// Finds the radio button of field whose label equals text. Returns null when the field has no
// widget or no button has that label.
QRadioButton* radio(RecordForm& form, const char* field, const char* text) {
  QWidget* group = form.fieldWidget(field);
  for (QRadioButton* b : group ? group->findChildren<QRadioButton*>() : QList<QRadioButton*>())
    if (b->text() == QString::fromUtf8(text)) return b;
  return nullptr;
}

// "Zbirno slanje podataka" is there only for a collective delivery; once
// a collective submission has begun, the next obligors are added to it.
void showDelivery(RecordForm& form, const Globals& GLO, const FormsWindow& w) {
  // The collective job choice is visible only while the mode is collective. It is hidden for the
  // single mode and for an empty mode alike.
  form.fieldWidget("IZBORPOSLA")->setVisible(w.mode == kCollective);
  // All three must hold: collective mode, adding to a file, and GLO.Status at 2. Only then are the
  // single mode and the new-file choice disabled.
  if (w.mode == kCollective && GLO.IzborPosla == kAddToFile && GLO.Status == 2) {
    radio(form, "NACINSLANJA", kSingle)->setEnabled(false);
    radio(form, "IZBORPOSLA", kNewFile)->setEnabled(false);
  }
}

FormDecl newPreuzmiPodatkeDeclaration(DataStore& store, Globals& GLO, const std::shared_ptr<FormsWindow>& state) {
  FormDecl d;
  d.title = QStringLiteral("Formiranje obrazaca K-Dm na temelju preuzetih podataka");
  d.local = formsLabel();
  d.stayOpen = true;
  d.progress = true;
  d.group = QStringLiteral("Preuzimanje podataka ");
  d.okText = QStringLiteral("&Obrada obveznika");
  d.cancelText = QStringLiteral("&Zatvori");
  d.helpText = QStringLiteral("Upute za obradu ");
  d.helpTopic = QStringLiteral("Upute za obradu");
  d.noteTitle = QStringLiteral(" Napomena");
  d.note = QStringLiteral(
      "Pomoću ove opcije  omogućeno je preuzimanje podataka o uplatama i obračunu doprinosa obavljenih\n"
      "pomoću vlastitih programskih rješenja.\n"
      "Podaci se preuzimaju u izvornom obliku i za točnost podataka odgovora isporučitelj ulaznih podataka");

  FormField obligor{QStringLiteral("&Naziv obveznika"), "FIRMA", "s50"};
  obligor.kind = FieldKind::DropList;
  obligor.codes = {"TBPOSLOD", "KEYREDBROJ", "NAZIV", "REDBROJ"};
  FormField number{QString(), "FIRMA", "n03"};
  number.sameRow = true;
  number.readOnly = true;
  number.accessibleName = QStringLiteral("Redni broj obveznika");
  // The same pair of drop list and typed code entry as in the check window, under another label.
  // Here the code entry also has its own field name.
  FormField type{QStringLiteral("&Vrsta obračuna/ispravke"), "VRSUPL", "s2"};
  type.kind = FieldKind::DropList;
  type.codes = {"TBVRSUPL", "KEYSIFRA", "SIFRA", "SIFRA", "SKROPIS"};
  type.codes.choiceOnly = true;  // the code has an entry of its own beside
  FormField code{QString(), "VRSUPL", "s2", QStringLiteral("Vrsta uplate")};
  code.sameRow = true;
  code.accessibleName = QStringLiteral("Vrsta uplate");
  // A typed code shows its description as a chosen one does.
  code.onLeave = leaveCheck(GLO, state, [](Reporter&) { return true; });
  FormField description{QString(), "VRSTUPLATE", "s60"};
  description.sameRow = true;
  description.readOnly = true;
  description.accessibleName = QStringLiteral("Opis vrste uplate");
  // For fields without a core check: it only refreshes GLO and changes nothing shown.
  auto sync = [&GLO, state](const Record& r, Reporter&) {
    readFields(r, GLO, *state);
    return true;
  };
  FormField year{QStringLiteral("Obračunska &godina"), "OBRGODINA", "N04"};
  // Passes the year entry's raw text; leaveCheck then shows whatever the check put into GLO.
  year.onLeave = leaveCheck(GLO, state, [&GLO, state](Reporter& out) {
    auto* edit = qobject_cast<QLineEdit*>(state->form->fieldWidget("OBRGODINA"));
    return leavePayrollYearField(GLO, edit ? edit->text().toStdString() : std::string(), out);
  });
  FormField month{QStringLiteral("&mjesec"), "OBRMJESEC", "N02"};
  month.sameRow = true;
  // The month check reads GLO, which leaveCheck has already refreshed from the record.
  month.onLeave = leaveCheck(GLO, state, [&GLO](Reporter& out) { return leavePayrollMonthField(GLO, out); });
  FormField from{QStringLiteral("Za &razdoblje od"), "DANOD", "N02"};
  // GLO.DanOd is read when the check runs, after leaveCheck has refreshed GLO, so it holds the day
  // just typed; the same holds for GLO.DanDo below.
  from.onLeave = leaveCheck(GLO, state, [&GLO](Reporter& out) { return leaveDayField(GLO, GLO.DanOd, out); });
  FormField to{QStringLiteral(" &do "), "DANDO", "N02"};
  to.sameRow = true;
  to.onLeave = leaveCheck(GLO, state, [&GLO](Reporter& out) { return leaveDayField(GLO, GLO.DanDo, out); });
  FormField payYear{QStringLiteral("&Isplata plaće: godina"), "GODISPLATE", "N04"};
  payYear.onLeave = sync;
  FormField payMonth{QStringLiteral("m&jesec"), "MJISPLATE", "N02"};
  payMonth.sameRow = true;
  // Unlike the payment year, the payment month has a core check of its own.
  payMonth.onLeave = leaveCheck(GLO, state, [&GLO](Reporter& out) { return leavePayrollPayMonthField(GLO, out); });
  FormField sent{QStringLiteral("Datum &slanja"), "DATSLANJA", "D06."};
  sent.onLeave = sync;
  FormField sequence{QStringLiteral("Zadnji &broj"), "ZADBROJ", "N03"};
  sequence.onLeave = sync;
  FormField file{QStringLiteral("&Ulazna datoteka "), "DATOTEKA", "s120"};
  file.onLeave = sync;

  const QString delivery = QStringLiteral("Formiranje datoteke za VALTA");
  // An empty picture; the field is a pair of radio buttons whose values are kSingle and
  // kCollective.
  FormField mode{QStringLiteral("Način dos&tave podataka u VALTA"), "NACINSLANJA", ""};
  mode.kind = FieldKind::Radio;
  mode.choices = {{QString::fromUtf8(kSingle), kSingle}, {QString::fromUtf8(kCollective), kCollective}};
  mode.group = delivery;
  // Hidden or shown by showDelivery according to the mode.
  FormField job{QStringLiteral("Zbirno slanje podata&ka"), "IZBORPOSLA", ""};
  job.kind = FieldKind::Radio;
  job.choices = {{QString::fromUtf8(kNewFile), kNewFile}, {QString::fromUtf8(kAddToFile), kAddToFile}};
  job.group = delivery;
  // Only refreshes GLO on leave. The print button reads the form's record again before printing.
  FormField printed{QStringLiteral("Ispis A str&anice sa kontrolnim brojem D/N"), "ISPISKB", "s1"};
  printed.group = delivery;
  printed.onLeave = sync;

  d.fields = {obligor, number,   type,     code, description, year, month, from, to,
              payYear, payMonth, sent,     sequence, file, mode,  job,   printed};
  d.buttons = {
      {QStringLiteral("&Provjera za obveznika"), QStringLiteral("Pregled A stranice obrasca"),
       [&store, &GLO, state](RecordForm& form) {
         // The record is taken over and read into GLO first, so lookUpForm works on the current
         // entries.
         form.takeAll();
         readFields(form.record(), GLO, *state);
         // When lookUpForm fails, no A page window opens.
         if (!lookUpForm(GLO, store, form.reporter())) return;
         openSecondary(&form, openNewCitObrazacA(store, GLO, &form), QStringLiteral("NewCitObrazacA"));
       }},
      {QStringLiteral("Prijepis file-a"), QStringLiteral("Ponovno kopiranje datoteke obveznika"),
       [&store, &GLO](RecordForm& form) { copyAgain(store, GLO, form.reporter(), &form); }},
      {QStringLiteral("&Odredi zbirni HASH"), QStringLiteral("Zbirna datoteka obrađenih obveznika i njen HASH"),
       [&store, &GLO](RecordForm& form) {
         // When the collective run did not start, there is nothing to wait for.
         formCollectiveFileFrom(form, store, GLO);
         if (!form.isRunning()) return;
         // Once the collective file was copied for, its run's texts go.
         auto once = std::make_shared<QMetaObject::Connection>();
         *once = QObject::connect(form.backgroundRun(), &BackgroundRun::finished, &form,
                                  [&form, &GLO, once](bool, bool cancelled) {
                                    // The connection removes itself on its first finish, so later
                                    // runs of the form do not touch the status line.
                                    QObject::disconnect(*once);
                                    // Only a run that was not stopped, with GLO.Status at 2,
                                    // clears the status line.
                                    if (!cancelled && GLO.Status == 2) form.reporter().status("");
                                  });
       }},
      {QStringLiteral("Obrađeni obveznici"), QStringLiteral("Popis obrazaca trenutnog slanja"),
       [&store, &GLO](RecordForm& form) {
         // Lists the forms of the current submission in a secondary window.
         openSecondary(&form, openBrowseFileovi(store, GLO, &form), QStringLiteral("BrowseFileovi"));
       }},
      {QStringLiteral("Ispis A stranice"), QStringLiteral("Ispis A stranice više obrazaca"),
       [&store, &GLO, state](RecordForm& form) {
         // With the control number or without it, as the window's field says.
         form.takeAll();
         // Refreshed after takeAll so the print job sees the current ISPISKB and period.
         readFields(form.record(), GLO, *state);
         showPrintout(&form, print::pagesAJob(GLO, store), form.reporter());
       }},
  };
  return d;
}

// Any other text, including an empty one, gives DeliveryMode::None.
DeliveryMode deliveryMode(const std::string& mode) {
  if (mode == kSingle) return DeliveryMode::Single;
  if (mode == kCollective) return DeliveryMode::Collective;
  return DeliveryMode::None;
}

}  // namespace

RecordForm* openNewPreuzmiPodatke(DataStore& store, Globals& GLO, QWidget* parent) {
  // Shared by every handler, as in the check window; store is set before the declaration so
  // writeFields can run.
  auto state = std::make_shared<FormsWindow>();
  state->store = &store;
  FormDecl decl = newPreuzmiPodatkeDeclaration(store, GLO, state);
  Record record(*decl.local);
  CollectingReporter opening;
  // When the opening refuses, the record stays blank and the messages are shown once the window
  // is.
  if (openPayrollForms(GLO, store, state->file, opening)) writeFields(record, GLO, *state);
  auto* form = new RecordForm(store, std::move(decl), Request::Change, record, parent);
  state->form = form;
  form->setAttribute(Qt::WA_DeleteOnClose);
  addFileChooser(*form, "DATOTEKA");
  // After the file chooser is added, the delivery widgets are set from the GLO left by the
  // opening.
  showDelivery(*form, GLO, *state);
  if (!opening.messages.empty())
    QTimer::singleShot(0, form, [form, messages = opening.messages] {
      for (const std::string& m : messages) form->reporter().message(m);
    });

  // Unlike the check window, the record is read before choosePayrollObligor, so what the choice
  // puts into GLO survives and writeFields shows it. The delivery widgets are redone only when the
  // mode changes.
  form->onChange = [&store, &GLO, state](const std::string& field, Record& r) {
    readFields(r, GLO, *state);
    if (field == "FIRMA") choosePayrollObligor(GLO, store, static_cast<std::int16_t>(r.integer(r.index("FIRMA"))));
    writeFields(r, GLO, *state);
    if (field == "NACINSLANJA") showDelivery(*state->form, GLO, *state);
  };
  form->onSave = [&store, &GLO, state](Record& r, Reporter&) {
    readFields(r, GLO, *state);
    auto g = std::make_shared<Globals>(GLO);
    auto result = std::make_shared<ImportResult>();
    // The mode is taken from the window at save time, and the file is copied into the worker. The
    // worker runs on its own copy of GLO.
    const DeliveryMode mode = deliveryMode(state->mode);
    return state->form->runInBackground(
        [g, result, mode, file = state->file](DataStore& s, Reporter& shown) {
          PacedReporter out(shown);
          const bool formed = formFromPayroll(*g, s, mode, file, *result, out);
          out.flush();
          return formed;
        },
        [&store, &GLO, state, g, result](bool, bool cancelled) {
          if (cancelled) return;
          // After a run that was not stopped, GLO takes the worker's copy, and the record and the
          // delivery widgets are rebuilt from it.
          GLO = *g;
          RecordForm& form = *state->form;
          Record shown = form.record();
          writeFields(shown, GLO, *state);
          form.setRecord(shown);
          showDelivery(form, GLO, *state);
          // The result first; the copy of a processed obligor's file follows it.
          auto copy = [&store, &GLO, &form] {
            // The copy window opens only when GLO.Status is 2.
            if (GLO.Status == 2) openCopyWindow(CopyKind::AfterObligor, store, GLO, &form);
          };
          // Without a report, the copy follows at once.
          if (!result->shown) return copy();
          // Once the report closed and the window is usable again.
          openSecondary(&form, openIzvjesce(store, *result, &form), QStringLiteral("WinIzvjesce"), Waiting::Caller,
                        copy);
        });
  };
  // Whenever the dialog ends, closeImportWindow runs on the live GLO.
  QObject::connect(form, &QDialog::finished, form, [&GLO] { closeImportWindow(GLO); });
  return form;
}

}  // namespace kdm::ui
