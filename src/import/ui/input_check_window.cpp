// kontrolaUlaza "Kontrola ulaznih podataka": the obligor, payment type,
// period and file of an input check, the check on a worker thread, and
// the buttons to what it left.
#include <QLineEdit>
#include <QTimer>

#include <memory>

#include "codetables/codetables.h"
#include "import/input_check.h"
#include "import/ui/file_entry.h"
#include "import/ui/import_windows.h"
#include "import/ui/paced_reporter.h"
#include "ui/secondary_window.h"

namespace kdm::ui {
namespace {

// What the window keeps besides its record: the window itself once it
// exists, and the core's view of its fields (with the chosen obligor's MB
// and MBG, which it does not show).
struct CheckWindow {
  // Set before any handler runs. The code field's leave handler looks the description up through
  // it.
  DataStore* store = nullptr;
  // Null until openKontrolaUlaza creates the form. The leave handlers, onChange and onSave reach
  // the form through it, so none of them may run before that.
  RecordForm* form = nullptr;
  // Filled by openInputCheck and chooseCheckObligor, refreshed by readFields, and copied by value
  // into the worker on save.
  InputCheckWindow w;
};

// Indices are looked up by name in the record's own label, so readFields and writeFields do not
// depend on the order of the fields in checkLabel.
struct Fields {
  int FIRMA, VRSUPL, VRSTUPLATE, OBRGODINA, OBRMJESEC, DANOD, DANDO, GODISPLATE, MJISPLATE, DATOTEKA;
  explicit Fields(const LabelDef& d)
      : FIRMA(d.fieldIndex("FIRMA")), VRSUPL(d.fieldIndex("VRSUPL")), VRSTUPLATE(d.fieldIndex("VRSTUPLATE")),
        OBRGODINA(d.fieldIndex("OBRGODINA")),
        OBRMJESEC(d.fieldIndex("OBRMJESEC")), DANOD(d.fieldIndex("DANOD")), DANDO(d.fieldIndex("DANDO")),
        GODISPLATE(d.fieldIndex("GODISPLATE")), MJISPLATE(d.fieldIndex("MJISPLATE")),
        DATOTEKA(d.fieldIndex("DATOTEKA")) {}
};

// The window's local record. FIRMA holds the chosen obligor, shown as a name in the list and as a
// number in the read-only entry beside it. VRSTUPLATE holds the description shown beside the
// payment type code.
std::shared_ptr<const LabelDef> checkLabel() {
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
                               {"DATOTEKA", FieldType::String, 255, 0},
                           });
}

// The fields as typed into the core's window and GLO.
void readFields(const Record& r, Globals& GLO, InputCheckWindow& w) {
  // Only the payment type goes to GLO; the period and file go to the core's window, narrowed to
  // std::int16_t. FIRMA is not read back: the obligor changes only through chooseCheckObligor in
  // onChange.
  const Fields f(r.def());
  GLO.VrsUpl = r.text(f.VRSUPL);
  w.year = static_cast<std::int16_t>(r.integer(f.OBRGODINA));
  w.month = static_cast<std::int16_t>(r.integer(f.OBRMJESEC));
  w.dayFrom = static_cast<std::int16_t>(r.integer(f.DANOD));
  w.dayTo = static_cast<std::int16_t>(r.integer(f.DANDO));
  w.payYear = static_cast<std::int16_t>(r.integer(f.GODISPLATE));
  w.payMonth = static_cast<std::int16_t>(r.integer(f.MJISPLATE));
  w.file = r.text(f.DATOTEKA);
}

// The reverse of readFields, except that FIRMA comes from GLO.Firma. VRSTUPLATE is the TBVRSUPL
// short description of GLO.VrsUpl, looked up again on every call.
void writeFields(Record& r, DataStore& store, const Globals& GLO, const InputCheckWindow& w) {
  const Fields f(r.def());
  r.setInteger(f.FIRMA, GLO.Firma);
  r.setText(f.VRSUPL, GLO.VrsUpl);
  r.setText(f.VRSTUPLATE, codeShortDescription(store, "TBVRSUPL", GLO.VrsUpl));
  r.setInteger(f.OBRGODINA, w.year);
  r.setInteger(f.OBRMJESEC, w.month);
  r.setInteger(f.DANOD, w.dayFrom);
  r.setInteger(f.DANDO, w.dayTo);
  r.setInteger(f.GODISPLATE, w.payYear);
  r.setInteger(f.MJISPLATE, w.payMonth);
  r.setText(f.DATOTEKA, w.file);
}

FormDecl kontrolaUlazaDeclaration(DataStore& store, Globals& GLO, const std::shared_ptr<CheckWindow>& state) {
  FormDecl d;
  d.title = QStringLiteral("Kontrola ulaznih podataka");
  d.local = checkLabel();
  d.stayOpen = true;
  d.progress = true;
  d.group = QStringLiteral("Preuzimanje podataka ");
  d.okText = QStringLiteral("&Kontrola podataka");
  d.cancelText = QStringLiteral("&Zatvori");

  // obligor and number both edit FIRMA: the drop list shows the obligor's NAZIV, and the read-only
  // entry beside it shows its REDBROJ.
  FormField obligor{QStringLiteral("&Obveznik"), "FIRMA", "s50"};
  obligor.kind = FieldKind::DropList;
  obligor.codes = {"TBPOSLOD", "KEYREDBROJ", "NAZIV", "REDBROJ"};
  FormField number{QString(), "FIRMA", "n03"};
  number.sameRow = true;
  number.readOnly = true;
  number.accessibleName = QStringLiteral("Redni broj obveznika");
  FormField type{QStringLiteral("&Vrsta uplate"), "VRSUPL", "s2"};
  type.kind = FieldKind::DropList;
  type.codes = {"TBVRSUPL", "KEYSIFRA", "SIFRA", "SIFRA", "SKROPIS"};
  type.codes.choiceOnly = true;  // the code has an entry of its own beside
  // The typed entry of the same VRSUPL field that the drop list above chooses.
  FormField code{QString(), "VRSUPL", "s2"};
  code.sameRow = true;
  code.accessibleName = QStringLiteral("Šifra vrste uplate");
  // A typed code shows its description as a chosen one does.
  code.onLeave = [&GLO, state](const Record& r, Reporter&) {
    readFields(r, GLO, state->w);
    Record shown = r;
    writeFields(shown, *state->store, GLO, state->w);
    // The record is set again only when the description differs, so leaving an unchanged code
    // leaves the form untouched.
    if (shown.text(shown.index("VRSTUPLATE")) != r.text(r.index("VRSTUPLATE"))) state->form->setRecord(shown);
    return true;
  };
  FormField description{QString(), "VRSTUPLATE", "s60"};
  description.sameRow = true;
  description.readOnly = true;
  description.accessibleName = QStringLiteral("Opis vrste uplate");
  FormField year{QStringLiteral("Obračunska &godina"), "OBRGODINA", "N04"};
  year.onLeave = [state](const Record&, Reporter& out) {
    auto* edit = qobject_cast<QLineEdit*>(state->form->fieldWidget("OBRGODINA"));
    // Passes the entry's text as typed, not the record's number. With no line edit found, it
    // passes an empty text.
    return leaveCheckYearField(edit ? edit->text().toStdString() : std::string(), out);
  };
  FormField month{QStringLiteral("&mjesec"), "OBRMJESEC", "N02"};
  month.sameRow = true;
  month.onLeave = [&GLO, state](const Record& r, Reporter& out) {
    readFields(r, GLO, state->w);
    // The month check works on the window values that readFields has just refreshed from the
    // record.
    return leaveCheckMonthField(GLO, state->w, out);
  };
  // Builds one leave handler per day field. The name picks which field's value goes to the check;
  // both handlers refresh the window first.
  auto day = [&GLO, state](const char* field) {
    return [&GLO, state, field](const Record& r, Reporter& out) {
      readFields(r, GLO, state->w);
      return leaveCheckDayField(GLO, state->w, static_cast<std::int16_t>(r.integer(r.index(field))), out);
    };
  };
  FormField from{QStringLiteral("Za &razdoblje od"), "DANOD", "N02"};
  from.onLeave = day("DANOD");
  FormField to{QStringLiteral(" &do "), "DANDO", "N02"};
  to.sameRow = true;
  to.onLeave = day("DANDO");
  FormField payMonth{QString(), "MJISPLATE", "N02"};
  payMonth.sameRow = true;
  payMonth.accessibleName = QStringLiteral("Isplata plaće: mjesec");
  d.fields = {
      obligor,
      number,
      type,
      code,
      description,
      year,
      month,
      from,
      to,
      {QStringLiteral("&Isplata plaće"), "GODISPLATE", "N04"},
      payMonth,
      {QStringLiteral("&Ulazna datoteka "), "DATOTEKA", "s120"},
  };
  // A list of what the check left, which the window waits for.
  auto list = [&store](const char* procedure, ListWindow* (*open)(DataStore&, QWidget*)) {
    return [&store, procedure, open](RecordForm& f) {
      openSecondary(&f, open(store, &f), QString::fromLatin1(procedure));
    };
  };
  d.buttons = {
      {QStringLiteral("Pregled ispravnih "), QStringLiteral("Pregled ispravnih ulaznih podataka"),
       list("PregeldPreuzetih", &openPregeldPreuzetih)},
      {QStringLiteral("Ulazna datoteka"), QStringLiteral("Pregled ulaznih podataka"),
       list("PregledUlaznogFile", &openPregledUlaznogFile)},
      {QStringLiteral("Pregled grešaka"), QStringLiteral("Pregled uočenih grešaka"),
       list("PregledGresaka", &openPregledGresaka)},
  };
  return d;
}

}  // namespace

RecordForm* openKontrolaUlaza(DataStore& store, Globals& GLO, QWidget* parent) {
  // Shared by every handler of the declaration and by onChange and onSave, so it lives as long as
  // the form's handlers do.
  auto state = std::make_shared<CheckWindow>();
  state->store = &store;
  FormDecl decl = kontrolaUlazaDeclaration(store, GLO, state);
  Record record(*decl.local);
  CollectingReporter opening;
  // When the opening refuses, the record stays blank and the refusal waits in opening until the
  // window is shown.
  if (openInputCheck(GLO, store, state->w, opening)) writeFields(record, store, GLO, state->w);
  auto* form = new RecordForm(store, std::move(decl), Request::Change, record, parent);
  // From here on, the handlers may use state->form.
  state->form = form;
  form->setAttribute(Qt::WA_DeleteOnClose);
  addFileChooser(*form, "DATOTEKA");
  // The refusal of the opening, once the window can be seen.
  if (!opening.messages.empty())
    QTimer::singleShot(0, form, [form, messages = opening.messages] {
      for (const std::string& m : messages) form->reporter().message(m);
    });

  // A new obligor is chosen first; then the record is read and written again. This leaves the
  // record showing the description of the current code.
  form->onChange = [&store, &GLO, state](const std::string& field, Record& r) {
    if (field == "FIRMA") chooseCheckObligor(GLO, store, state->w, static_cast<std::int16_t>(r.integer(r.index("FIRMA"))));
    readFields(r, GLO, state->w);
    writeFields(r, store, GLO, state->w);
  };
  form->onSave = [&store, &GLO, state](Record& r, Reporter&) {
    readFields(r, GLO, state->w);
    // The worker gets its own copies of GLO, the window and the result, so the live globals are
    // not touched while it runs.
    auto g = std::make_shared<Globals>(GLO);
    auto result = std::make_shared<ImportResult>();
    const InputCheckWindow w = state->w;
    return state->form->runInBackground(
        [g, w, result](DataStore& s, Reporter& shown) {
          PacedReporter out(shown);
          const bool done = checkPayrollFile(*g, s, w, *result, out);
          // Passes on a status text that pacing held back, so the run's last status is shown.
          out.flush();
          return done;
        },
        [&store, &GLO, state, g, result](bool, bool cancelled) {
          // A stopped run leaves GLO as it was and shows no report.
          if (cancelled) return;
          GLO = *g;
          // The report window opens only when the check set result->shown.
          if (result->shown)
            openSecondary(state->form, openIzvjesce(store, *result, state->form), QStringLiteral("WinIzvjesce"));
        });
  };
  // Whenever the dialog ends, closeImportWindow runs on the live GLO.
  QObject::connect(form, &QDialog::finished, form, [&GLO] { closeImportWindow(GLO); });
  return form;
}

}  // namespace kdm::ui
