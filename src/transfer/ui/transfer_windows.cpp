/*
 * Builds three folder forms (an export, an import, and taking over the previous year's employer
 * and employee data), registers them with the main frame, and runs each one's transfer work from
 * the core in the background. Each form is a RecordForm in Change mode over a one-field local
 * record, PRETINAC, that holds the folder path. Its onSave hook reads that path and hands it to
 * runInBackground; the import first checks the folder and asks for confirmation on the window's
 * thread. Registration wraps every form so that its MDI subwindow closes when the dialog finishes.
 */
#include "transfer/ui/transfer_windows.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPushButton>

#include <filesystem>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "platform/files.h"
#include "transfer/transfer.h"

namespace kdm::ui {

namespace {

// Computed anew on each call, so titles and notes follow previousYear() at the moment a
// declaration is built.
QString year() { return QString::number(previousYear()); }

// Field 0 is PRETINAC, the only field of the local label in each declaration here.
// WA_DeleteOnClose makes the form free itself when it closes, so callers keep only a non-owning
// pointer.
RecordForm* folderWindow(DataStore& store, FormDecl d, const std::string& folder, QWidget* parent) {
  Record rec(*d.local);
  rec.setText(0, folder);
  auto* form = new RecordForm(store, std::move(d), Request::Change, rec, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  return form;
}

// Reads back the same field 0 that folderWindow preset.
std::string folderOf(const Record& r) { return r.text(0); }

}  // namespace

FormDecl exportDatotekaDeclaration() {
  FormDecl d;
  d.title = QStringLiteral("Export datoteka");
  // The field's format below, "s128", matches this width of 128; the other two forms use 120 in
  // both places.
  d.local = localLabel("LOC", {{"PRETINAC", FieldType::String, 128, 0}});
  d.stayOpen = true;
  d.heading = QStringLiteral("Pomoću ove opcije exportiramo-kopiramo ključne datoteke u zaseban pretinac.");
  d.fields = {{QStringLiteral("&Odredite lokaciju"), "PRETINAC", "s128"}};
  d.noteTitle = QStringLiteral("Napomena:");
  d.note = QStringLiteral(
      "Kopiraju se baza podataka i radne datoteke (.TXT, .DAT) te položaji prozora. Pretinac se napravi ako ga nema; "
      "datoteke istog imena u njemu zamjenjuju se, ostale ostaju.");
  d.okText = QStringLiteral("&Export");
  d.cancelText = QStringLiteral("O&dustani");
  // The "..." button only opens a file dialog in the chosen folder so its contents can be browsed;
  // the file it returns is discarded.
  d.buttons = {{QStringLiteral("..."), QStringLiteral("Pregled kopiranih datoteka"), [](RecordForm& form) {
                  QFileDialog::getOpenFileName(&form, QStringLiteral("Popis datoteka"),
                                               QString::fromStdString(folderOf(form.record())),
                                               QStringLiteral("Svi tipovi datoteka (*)"));
                }}};
  return d;
}

FormDecl importDatotekaDeclaration() {
  FormDecl d;
  d.title = QStringLiteral("Import podataka");
  d.local = localLabel("LOC", {{"PRETINAC", FieldType::String, 120, 0}});
  d.stayOpen = true;
  d.fields = {{QStringLiteral("&Ulazni pretinac"), "PRETINAC", "s120"}};
  d.noteTitle = QStringLiteral("VAŽNA NAPOMENA:");
  d.note = QStringLiteral("Postojeći podaci biti će zamijenjeni podacima iz ulaznog pretinca!");
  d.okText = QStringLiteral("&Preuzmi");
  d.cancelText = QStringLiteral("&Odustani");
  return d;
}

FormDecl preuzmiZaposleneDeclaration() {
  FormDecl d;
  d.title = QStringLiteral("Preuzimanje podataka iz ") + year();
  d.local = localLabel("LOC", {{"PRETINAC", FieldType::String, 120, 0}});
  d.stayOpen = true;
  d.fields = {{QStringLiteral("&Gdje se nalaze podaci iz ") + year() + QStringLiteral(". godine"), "PRETINAC", "s120"}};
  d.noteTitle = QStringLiteral("Napomena");
  d.note = QStringLiteral("Pomoću ove opcije preuzimamo podatke o poslodavcima i zaposlenima iz ") + year() +
           QStringLiteral(". godine.");
  d.okText = QStringLiteral("&Preuzmi podatke");
  d.cancelText = QStringLiteral("&Odustani");
  return d;
}

bool askPitanjeDaNe(WindowReporter& out) {
  return out.ask(QString::fromUtf8(kReplaceQuestion), QStringLiteral("Upozorenje"), QStringLiteral("&DA"),
                 QStringLiteral("&Odustani"));
}

RecordForm* openExportDatoteka(DataStore& store, QWidget* parent) {
  RecordForm* form = folderWindow(store, exportDatotekaDeclaration(), defaultExportFolder(store), parent);
  QPushButton* look = form->ownButton(QStringLiteral("..."));
  // Stays disabled until an export run in this window succeeds.
  look->setEnabled(false);  // there is something to look at once exported
  // The folder is copied into the worker lambda by value, so the background work never touches the
  // record after onSave returns.
  form->onSave = [form, look](Record& r, Reporter&) {
    return form->runInBackground(
        [folder = folderOf(r)](DataStore& s, Reporter& out) { return exportData(s, folder, out); },
        [look](bool succeeded, bool) {
          // Only success enables the button; a failed or cancelled run leaves it as it was, and
          // the second (cancelled) flag is ignored.
          if (succeeded) look->setEnabled(true);
        });
  };
  return form;
}

RecordForm* openImportDatoteka(DataStore& store, QWidget* parent) {
  RecordForm* form = folderWindow(store, importDatotekaDeclaration(), defaultExportFolder(store), parent);
  form->onSave = [form](Record& r, Reporter& out) {
    const std::string folder = folderOf(r);
    // Both checks run on the window's thread before any work starts. The question is asked only
    // when importSourceUsable accepts the folder, and refusing either check returns false without
    // starting a run.
    if (!importSourceUsable(folder, out) || !askPitanjeDaNe(form->reporter())) return false;
    return form->runInBackground(
        [folder](DataStore& s, Reporter& o) { return importData(s, folder, o); }, {});
  };
  return form;
}

RecordForm* openPreuzmiZaposlene(DataStore& store, QWidget* parent) {
  // The proposal is a sibling named "obrazac" of the data directory, for example "/d/podaci" gives
  // "/d/obrazac".
  const std::string proposed = (std::filesystem::path(store.dir()).parent_path() / "obrazac").string();
  RecordForm* form = folderWindow(store, preuzmiZaposleneDeclaration(), proposed, parent);
  // store is captured by reference, so the form must not outlive it.
  form->onSave = [form, &store](Record& r, Reporter& out) {
    // The directory the data go into, first.
    out.message(store.dir());
    return form->runInBackground(
        [folder = folderOf(r)](DataStore& s, Reporter& o) {
          TakeOverCounts counts;
          return takeOverPreviousYear(s, folder, counts, o);
        },
        {});
  };
  return form;
}

}  // namespace kdm::ui

namespace kdm {

namespace {

// A window of the menu that ends as a dialog does: its child window goes with it.
QWidget* asChild(ui::RecordForm* form) {
  // The form is the connection's context, so the connection goes away with the form.
  QObject::connect(form, &QDialog::finished, form, [form] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
  });
  return form;
}

}  // namespace

void registerTransferWindows(MainFrame& frame) {
  frame.registerWindow(QStringLiteral("ExportDatoteka"),
                       [](MainFrame& f) { return asChild(ui::openExportDatoteka(f.store())); });
  frame.registerWindow(QStringLiteral("ImportDatoteka"),
                       [](MainFrame& f) { return asChild(ui::openImportDatoteka(f.store())); });
  frame.registerWindow(QStringLiteral("PreuzmiZaposlene"),
                       [](MainFrame& f) { return asChild(ui::openPreuzmiZaposlene(f.store())); });
}

}  // namespace kdm
