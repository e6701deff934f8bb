/*
 * Builds the TBTMPDAT list window with its edit form, and starts the collective-file run for a
 * forming window. openBrowseFileovi creates the list from browseFileoviDeclaration. Its action
 * handler opens a RecordForm from updateTBTMPDATDeclaration for the chosen request, and when that
 * form completes it refreshes the list and reselects the row. formCollectiveFileFrom runs
 * formCollectiveFile on a private copy of the globals in the form's background run, and hands that
 * copy back to the caller's Globals once the run ends.
 */
#include "submission/ui/collective_windows.h"

#include <memory>

#include "submission/collective.h"
#include "submission/ui/copy_windows.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

ListDecl browseFileoviDeclaration() {
  ListDecl d;
  d.title = QStringLiteral("Pregled obveznika i file-ova čije podatke spajamo u zbirni format ");
  d.helpTopic = QStringLiteral("Upute za rad");
  d.label = "TBTMPDAT";
  // A single tab: it orders by the KEYIDENTIKATOR key, and its locator field searches
  // IDENTIFIKATOR.
  d.tabs = {{QStringLiteral("REDOSLIJED: Identifikator"), "KEYIDENTIKATOR", QStringLiteral("&Identifikator:"),
             "IDENTIFIKATOR", QStringLiteral("Traži se po identifikatoru")}};
  d.columns = {
      {QStringLiteral("Firma"), "FIRMA", "n3"},
      {QStringLiteral("Ime obveznika"), "IMEFIRME", "s50"},
      {QStringLiteral("Identifikator"), "IDENTIFIKATOR", "s7"},
      {QStringLiteral("Ime file"), "IMEFILE", "s60"},
  };
  d.buttons = {
      {ListAction::Select, QStringLiteral("O&daberi"), QStringLiteral("Odaberi označeni redak")},
      {ListAction::Add, QStringLiteral("&Dodaj"), QStringLiteral("Dodaj obveznika u zbirni file")},
      {ListAction::Change, QStringLiteral("P&romjeni"), QStringLiteral("Promjena podataka")},
      {ListAction::Remove, QStringLiteral("&Obriši"), QStringLiteral("Obriši označeni redak")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
      {ListAction::Help, QStringLiteral("Upu&te"), QStringLiteral("Upute za rad")},
  };
  return d;
}

FormDecl updateTBTMPDATDeclaration(Request request) {
  FormDecl d;
  d.title = request == Request::Insert ? QStringLiteral("Dodavanje podataka") : QStringLiteral("Promjena podataka");
  d.heading = QStringLiteral("Update the TBTMPDAT File");
  d.label = "TBTMPDAT";
  d.pages = {QStringLiteral("Osnovni podaci")};
  d.okText = QStringLiteral("&U redu");
  d.cancelText = QStringLiteral("&Prekini");
  d.helpText = QStringLiteral("Upu&te");
  d.helpTopic = QStringLiteral("Upute za rad");
  d.fields = {
      {QStringLiteral("&Firma:"), "FIRMA", "n3"},
      {QStringLiteral("&Mb 01:"), "MB01", "s12"},
      {QStringLiteral("M&B 02:"), "MB02", "s13"},
      {QStringLiteral("Ime Fi&rme:"), "IMEFIRME", "s50"},
      {QStringLiteral("&Identifikator:"), "IDENTIFIKATOR", "s7"},
      {QStringLiteral("Ime Fi&le:"), "IMEFILE", "s60"},
  };
  return d;
}

ListWindow* openBrowseFileovi(DataStore& store, Globals& /*GLO*/, QWidget* parent) {
  auto* list = new ListWindow(store, browseFileoviDeclaration(), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  // The handler keeps `store` by reference, so the DataStore must outlive the list window.
  list->onAction = [&store](ListWindow& w, ListAction action, const Record* current) {
    Request request = Request::Insert;
    // Add keeps this blank TBTMPDAT row. Change and Remove overwrite it with the highlighted row.
    Record row(*findLabel("TBTMPDAT"));
    switch (action) {
      // Odaberi only closes the list; the caller reads whatever it needs from the window.
      case ListAction::Select: w.trigger(ListAction::Close); return;
      case ListAction::Add: break;
      case ListAction::Change:
      case ListAction::Remove:
        // With no highlighted row, Promjeni and Obriši do nothing.
        if (!current) return;
        request = action == ListAction::Change ? Request::Change : Request::Delete;
        row = *current;
        break;
      default: return;
    }
    // The form is parented to the list, so it is deleted with the list even if it is never closed.
    auto* form = new RecordForm(store, updateTBTMPDATDeclaration(request), request, row, &w);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing is checked: the next collective run uses what was typed.
    form->onSave = [&store, request](Record& r, Reporter& out) { return storeRecord(store, request, r, out); };
    // Using the list as the connection context drops this handler if the list is destroyed before
    // the form finishes.
    QObject::connect(form, &QDialog::finished, &w, [&w, form](int) {
      if (form->response() != Response::Completed) return;
      w.refresh();
      // After an insert or change, the cursor moves to where the saved row now sits in the
      // refreshed order. After a delete the row no longer exists, so the cursor is left where it
      // is.
      if (form->request() != Request::Delete) w.setCurrentRow(w.model()->locate(form->record()));
    });
    openSecondary(&w, form, QStringLiteral("UpdateTBTMPDAT"));
  };
  return list;
}

void formCollectiveFileFrom(RecordForm& form, DataStore& store, Globals& GLO) {
  // The worker thread writes only this shared copy. Both callbacks hold the shared_ptr, so the
  // copy lives until the completion callback has run.
  auto g = std::make_shared<Globals>(GLO);
  form.runInBackground(
      [g](DataStore& s, Reporter& out) {
        formCollectiveFile(*g, s, out);
        // The run's result is true only when the procedure set Status to 2.
        return g->Status == 2;
      },
      [&form, &store, &GLO, g](bool, bool cancelled) {
        // A stopped run leaves the caller's GLO untouched, and no copy window opens. `form`,
        // `store` and `GLO` are captured by reference, so they must still exist when the run ends.
        if (cancelled) return;
        GLO = *g;
        if (GLO.Status == 2) openCopyWindow(CopyKind::AfterCollective, store, GLO, &form);
      });
}

}  // namespace kdm::ui
