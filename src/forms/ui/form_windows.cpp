/*
 * Builds the forming window, whose fields live in a record of its own (the LOC label) and mirror
 * the shared globals. toGlobals and fromGlobals are the two directions of that mirroring, and they
 * run around every core call, so the globals and the shown record move together. Each field check
 * writes the typed values into the globals, lets the core check them and shows what the core
 * changed, while five buttons lead to page A, the copy windows, the collective file and the page-A
 * printouts. Saving gives a copy of the globals to processObligor on a worker thread; when the run
 * ends without being cancelled, that copy replaces the shared globals and is shown. The
 * declaration's hooks reach the form through a shared QPointer that is filled in only after the
 * form exists.
 */
#include "forms/ui/form_windows.h"

#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

#include <memory>

#include "codetables/codetables.h"
#include "forms/form_creation.h"
#include "forms/ui/page_a_windows.h"
#include "submission/ui/collective_windows.h"
#include "submission/ui/copy_windows.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

namespace {

// The window's own record: the globals it sets, and the delivery.
std::shared_ptr<const LabelDef> formingLabel() {
  // Built once, on the first call, and shared by every forming window. toGlobals and fromGlobals
  // look these fields up by name, so renaming one here means renaming it in both functions.
  static const auto def = localLabel("LOC", {
                                                {"FIRMA", FieldType::Short, 0, 0},
                                                {"VRSUPL", FieldType::String, 2, 0},
                                                {"OBRGODINA", FieldType::Short, 0, 0},
                                                {"OBRMJESEC", FieldType::Short, 0, 0},
                                                {"DANOD", FieldType::Short, 0, 0},
                                                {"DANDO", FieldType::Short, 0, 0},
                                                {"GODISPLATE", FieldType::Short, 0, 0},
                                                {"MJISPLATE", FieldType::Short, 0, 0},
                                                {"DATSLANJA", FieldType::Date, 0, 0},
                                                {"ZADBROJ", FieldType::Short, 0, 0},
                                                {"NACINSLANJA", FieldType::String, 20, 0},
                                                {"IZBORPOSLA", FieldType::String, 20, 0},
                                                {"ISPISKB", FieldType::String, 1, 0},
                                            });
  return def;
}

// Narrows the record's integer to the 16-bit globals; pictures such as N03 and N04 keep typed
// values within that range.
std::int16_t shortOf(const Record& r, const char* field) {
  return static_cast<std::int16_t>(r.integer(r.index(field)));
}

// What the fields hold goes to the globals before the core reads them ...
void toGlobals(const Record& r, Globals& GLO) {
  // Every field of formingLabel except NACINSLANJA is copied; the delivery is read from the record
  // through modeOf instead.
  GLO.Firma = shortOf(r, "FIRMA");
  GLO.VrsUpl = r.text(r.index("VRSUPL"));
  GLO.ObrGodina = shortOf(r, "OBRGODINA");
  GLO.ObrMjesec = shortOf(r, "OBRMJESEC");
  GLO.DanOd = shortOf(r, "DANOD");
  GLO.DanDo = shortOf(r, "DANDO");
  GLO.GodIsplate = shortOf(r, "GODISPLATE");
  GLO.MjIsplate = shortOf(r, "MJISPLATE");
  GLO.DatSlanja = r.date(r.index("DATSLANJA"));
  GLO.ZadBroj = shortOf(r, "ZADBROJ");
  GLO.IzborPosla = r.text(r.index("IZBORPOSLA"));
  GLO.IspisKB = r.text(r.index("ISPISKB"));
}

// ... and what the core set comes back into the fields.
void fromGlobals(const Globals& GLO, Record& r) {
  r.setInteger(r.index("FIRMA"), GLO.Firma);
  r.setText(r.index("VRSUPL"), GLO.VrsUpl);
  r.setInteger(r.index("OBRGODINA"), GLO.ObrGodina);
  r.setInteger(r.index("OBRMJESEC"), GLO.ObrMjesec);
  r.setInteger(r.index("DANOD"), GLO.DanOd);
  r.setInteger(r.index("DANDO"), GLO.DanDo);
  r.setInteger(r.index("GODISPLATE"), GLO.GodIsplate);
  r.setInteger(r.index("MJISPLATE"), GLO.MjIsplate);
  r.setDate(r.index("DATSLANJA"), GLO.DatSlanja);
  r.setInteger(r.index("ZADBROJ"), GLO.ZadBroj);
  r.setText(r.index("IZBORPOSLA"), GLO.IzborPosla);
  r.setText(r.index("ISPISKB"), GLO.IspisKB);
}

DeliveryMode modeOf(const Record& r) {
  // Any other text, including an empty field before a radio button is chosen, gives
  // DeliveryMode::None.
  const std::string& chosen = r.text(r.index("NACINSLANJA"));
  return chosen == kSingleDelivery ? DeliveryMode::Single
         : chosen == kCollectiveDelivery ? DeliveryMode::Collective
                                         : DeliveryMode::None;
}

// The form the declaration's hooks act on, known once it exists.
using FormRef = std::shared_ptr<QPointer<RecordForm>>;

// A field check of the core on the globals as typed; what it changed
// (the pay year follows the year) is shown at once.
std::function<bool(const Record&, Reporter&)> checked(Globals& GLO, FormRef form,
                                                      std::function<bool(Globals&, Reporter&)> check) {
  // GLO is captured by reference and must outlive the hook. The form pointer is shared, so hooks
  // built before the form exists still reach it once openNewFormObrazac stores it.
  return [&GLO, form, check](const Record& r, Reporter& out) {
    // A copy of the record is checked, so a refused value leaves the shown record untouched; the
    // globals, however, already hold the typed values by then.
    Record typed = r;
    toGlobals(typed, GLO);
    if (!check(GLO, out)) return false;
    fromGlobals(GLO, typed);
    // The QPointer is null until openNewFormObrazac assigns it and again after the form is
    // deleted, and the refresh is skipped in both cases.
    if (*form) (*form)->setRecord(typed);
    return true;
  };
}

FormField entry(const char* prompt, const char* field, const char* picture, const char* group) {
  FormField f{QString::fromUtf8(prompt), field, picture};
  f.group = QString::fromUtf8(group);
  return f;
}

// A radio button of a choice by its text.
QRadioButton* radio(RecordForm& form, const char* field, const char* text) {
  // Matches on the shown text, which is the choice's own string (see delivery.choices). Returns
  // nullptr when the field has no widget or no button has exactly this text.
  if (QWidget* group = form.fieldWidget(field))
    for (QRadioButton* b : group->findChildren<QRadioButton*>())
      if (b->text() == QString::fromUtf8(text)) return b;
  return nullptr;
}

// Every hook captures store and GLO by reference, so both must outlive the window.
FormDecl declaration(DataStore& store, Globals& GLO, FormRef form) {
  FormDecl d;
  d.title = QStringLiteral("Formiranje obrazaca K-Dm");
  d.local = formingLabel();
  d.stayOpen = true;
  d.progress = true;
  d.okText = QStringLiteral("&Obrada obveznika");
  d.cancelText = QStringLiteral("&Zatvori");
  d.helpText = QStringLiteral("&Uputa za obradu");
  d.helpTopic = QStringLiteral("Upute za obradu");
  d.windowHelpTopic = QStringLiteral("Uputa za dostavu podataka u Valta");

  const char* prepare = "Priprema i formiranje podataka za slanje u VALTA";
  const char* file = "Formiranje datoteke za VALTA";

  // Two widgets edit the same column, FIRMA: a drop list over TBPOSLOD and, in the same row, a
  // read-only three-digit view of the same value.
  FormField obligor = entry("&Naziv obveznika", "FIRMA", "s50", prepare);
  obligor.kind = FieldKind::DropList;
  obligor.codes = {"TBPOSLOD", "KEYREDBROJ", "NAZIV", "REDBROJ"};
  FormField number{QString(), "FIRMA", "N03"};
  number.group = obligor.group;
  number.sameRow = true;
  number.readOnly = true;
  number.accessibleName = QStringLiteral("Redni broj obveznika");

  FormField type = entry("&Vrsta obračuna/ispravka", "VRSUPL", "s2", prepare);
  type.kind = FieldKind::DropList;
  type.codes = {"TBVRSUPL", "KEYSIFRA", "SIFRA", "SIFRA"};
  type.codes.choiceOnly = true;  // the code has an entry of its own beside
  // The text beside the code comes from TBVRSUPL and follows whatever code the record holds,
  // including one typed into the free field.
  type.describe = [&store](const Record& r) {
    return QString::fromStdString(codeShortDescription(store, "TBVRSUPL", r.text(r.index("VRSUPL"))));
  };
  // A code typed here is taken as it is, also one the table does not hold.
  FormField code{QString(), "VRSUPL", "s2", QStringLiteral("Vrsta uplate")};
  code.group = type.group;
  code.sameRow = true;
  code.accessibleName = QStringLiteral("Vrsta uplate");
  // Only the code itself goes to the globals, with no core check; onChange does the same when the
  // value changes.
  code.onLeave = [&GLO](const Record& r, Reporter&) {
    GLO.VrsUpl = r.text(r.index("VRSUPL"));
    return true;
  };

  FormField year = entry("Obračunska &godina", "OBRGODINA", "N04", prepare);
  // leaveYearField receives the year as decimal text: 2024 arrives as "2024", and a year typed as
  // 24 arrives as "24".
  year.onLeave = checked(GLO, form, [](Globals& g, Reporter& out) {
    return leaveYearField(g, std::to_string(g.ObrGodina), out);
  });
  FormField month = entry("&mjesec", "OBRMJESEC", "N02", prepare);
  month.sameRow = true;
  month.onLeave = checked(GLO, form, leaveMonthField);
  FormField from = entry("Za &razdoblje od", "DANOD", "N02", prepare);
  // Both day fields share one core check and differ only in which global day they pass to it.
  from.onLeave = checked(GLO, form, [](Globals& g, Reporter& out) { return leaveDayField(g, g.DanOd, out); });
  FormField to = entry("&do", "DANDO", "N02", prepare);
  to.sameRow = true;
  to.onLeave = checked(GLO, form, [](Globals& g, Reporter& out) { return leaveDayField(g, g.DanDo, out); });
  // The pay year has no check of its own; only leaving the pay month runs leavePayMonthField.
  FormField payYear = entry("Isp&lata plaće: godina", "GODISPLATE", "N04", prepare);
  FormField payMonth = entry("mj&esec", "MJISPLATE", "N02", prepare);
  payMonth.sameRow = true;
  payMonth.onLeave = checked(GLO, form, leavePayMonthField);
  FormField sent = entry("Da&tum slanja", "DATSLANJA", "D06.", prepare);
  FormField sequence = entry("Identifi&kator", "ZADBROJ", "N03", prepare);
  // This check also needs the store, which is captured by reference like GLO.
  sequence.onLeave = checked(GLO, form, [&store](Globals& g, Reporter& out) { return leaveSequenceField(g, store, out); });

  FormField delivery = entry("Način dost&ave podataka: ", "NACINSLANJA", "s20", file);
  delivery.kind = FieldKind::Radio;
  // The value stored for each radio button is its own label text, which is what modeOf and radio
  // compare against.
  delivery.choices = {{QString::fromUtf8(kSingleDelivery), kSingleDelivery},
                      {QString::fromUtf8(kCollectiveDelivery), kCollectiveDelivery}};
  FormField job = entry("Izbor po&sla", "IZBORPOSLA", "s20", file);
  job.kind = FieldKind::Radio;
  job.choices = {{QString::fromUtf8(kNewFile), kNewFile}, {QString::fromUtf8(kAddToFile), kAddToFile}};
  FormField printKb = entry("Ispis kontrolnog &broja D/N", "ISPISKB", "s1", file);

  d.fields = {obligor, number, type, code, year, month, from, to, payYear, payMonth, sent, sequence,
              delivery, job, printKb};

  d.buttons = {
      {QStringLiteral("&Provjera obrade za obveznika"), QStringLiteral("Pregled stranice A obrađenog obveznika"),
       [&store, &GLO](RecordForm& f) {
         if (!f.takeAll()) return;
         toGlobals(f.record(), GLO);
         if (!lookUpForm(GLO, store, f.reporter())) return;
         openSecondary(&f, openNewCitObrazacA(store, GLO, &f), QStringLiteral("NewCitObrazacA"));
       }},
      {QStringLiteral("Prijepis file-a"), QStringLiteral("Ponovno kopiranje datoteke obveznika"),
       [&store, &GLO](RecordForm& f) { copyAgain(store, GLO, f.reporter(), &f); }},
      {QStringLiteral("&Odredi zbirni HASH"), QStringLiteral("Formiranje zbirne datoteke i njenog kontrolnog broja"),
       [&store, &GLO](RecordForm& f) {
         // The collective file is formed from the globals as they stand after taking the typed
         // values, not from the copy made by the last forming run.
         if (!f.takeAll()) return;
         toGlobals(f.record(), GLO);
         formCollectiveFileFrom(f, store, GLO);
       }},
      {QStringLiteral("Obrađeni obveznici"), QStringLiteral("Popis obrazaca zbirne datoteke"),
       [&store, &GLO](RecordForm& f) {
         // Opens without taking the typed values, so the list follows the globals as they already
         // are.
         openSecondary(&f, openBrowseFileovi(store, GLO, &f), QStringLiteral("BrowseFileovi"));
       }},
      {QStringLiteral("&Ispis A stranica"), QStringLiteral("Ispis stranica A više obrazaca"),
       [&store, &GLO](RecordForm& f) {
         // With the control number or without it, as the window's field says.
         f.takeAll();
         toGlobals(f.record(), GLO);
         showPrintout(&f, print::pagesAJob(GLO, store), f.reporter());
       }},
  };
  return d;
}

}  // namespace

// The order matters: the declaration is built with an empty form reference, then the form is
// created, the reference is filled, the globals are prepared, the record is shown and the hooks
// are attached.
RecordForm* openNewFormObrazac(DataStore& store, Globals& GLO, QWidget* parent) {
  auto ref = std::make_shared<QPointer<RecordForm>>();
  FormDecl d = declaration(store, GLO, ref);
  // The window edits a blank record of its own label; saving it means forming, through onSave
  // below.
  auto* form = new RecordForm(store, d, Request::Change, Record(*d.local), parent);
  *ref = form;
  form->setAttribute(Qt::WA_DeleteOnClose);

  // A new window starts a new collective file.
  GLO.IzborPosla = kNewFile;
  // The obligor chosen elsewhere is shown with its own type and next number.
  if (openFormCreation(GLO, store, form->reporter()) && GLO.Firma > 0) {
    CollectingReporter quiet;
    chooseObligor(GLO, store, GLO.Firma, quiet);
  }
  // Runs whether or not openFormCreation succeeded, so the fields always start from the globals as
  // they are.
  Record shown = form->record();
  fromGlobals(GLO, shown);
  form->setRecord(shown);
  // The job choice starts hidden; onChange shows it only while collective delivery is chosen.
  form->fieldWidget("IZBORPOSLA")->setVisible(false);

  // Reacts to each changed value before any save. A new obligor goes through chooseObligor and its
  // results are written back into the fields; a new delivery shows or hides the job choice.
  form->onChange = [&store, &GLO, form](const std::string& field, Record& r) {
    if (field == "FIRMA") {
      toGlobals(r, GLO);
      chooseObligor(GLO, store, GLO.Firma, form->reporter());
      fromGlobals(GLO, r);
    } else if (field == "VRSUPL") {
      GLO.VrsUpl = r.text(r.index("VRSUPL"));
    } else if (field == "NACINSLANJA") {
      form->fieldWidget("IZBORPOSLA")->setVisible(modeOf(r) == DeliveryMode::Collective);
    } else if (field == "IZBORPOSLA") {
      GLO.IzborPosla = r.text(r.index("IZBORPOSLA"));
    }
  };

  // The save's result is whatever runInBackground returns; the forming itself ends later, in the
  // completion callback.
  form->onSave = [&store, &GLO, form](Record& r, Reporter&) {
    toGlobals(r, GLO);
    const DeliveryMode mode = modeOf(r);
    // The run works on a copy of the globals; they come back when it ends.
    auto g = std::make_shared<Globals>(GLO);
    return form->runInBackground(
        [g, mode](DataStore& own, Reporter& out) { return processObligor(*g, own, mode, out); },
        [&store, &GLO, form, g, mode](bool, bool cancelled) {
          // After a cancelled run the globals stay as toGlobals set them at the start of the save,
          // and the copy is dropped.
          if (cancelled) return;
          GLO = *g;
          Record shown = form->record();
          fromGlobals(GLO, shown);
          form->setRecord(shown);
          // With any Status other than 2, the run's globals are shown, but no copy window opens
          // and the radio buttons stay as they are.
          if (GLO.Status != 2) return;
          // The next obligors go into the same collective file.
          if (mode == DeliveryMode::Collective && GLO.IzborPosla == kAddToFile) {
            // Single delivery and a new file stay disabled for the rest of this window's life.
            radio(*form, "NACINSLANJA", kSingleDelivery)->setEnabled(false);
            radio(*form, "IZBORPOSLA", kNewFile)->setEnabled(false);
          }
          // The copy window works on the globals the run produced.
          openCopyWindow(CopyKind::AfterObligor, store, GLO, form);
        });
  };
  return form;
}

}  // namespace kdm::ui
