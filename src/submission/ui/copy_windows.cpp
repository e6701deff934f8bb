/*
 * Declares and opens the warning window that offers to copy the formed submission file to a
 * medium. copyWindowDeclaration builds a one-field form on a local label, with a four-line heading
 * chosen by the CopyKind. openCopyWindow presets the destination, runs the copy from onSave and
 * shows the form as a secondary window of its parent. copyAgain first checks that the source file
 * exists, and only then opens the Again variant.
 */
#include "submission/ui/copy_windows.h"

#include <QApplication>

#include "platform/removable.h"
#include "submission/control_number.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

FormDecl copyWindowDeclaration(CopyKind kind, const std::string& file) {
  FormDecl d;
  d.title = QStringLiteral("Upozorenje");
  // The form edits a one-field record that exists only in this window, an 80-character destination
  // path, rather than a stored table.
  d.local = localLabel("LOC", {{"IZLAZ", FieldType::String, 80, 0}});
  const QString formed = QStringLiteral("Formiran je file ") + QString::fromStdString(file);
  const QString question = QStringLiteral("Želite li prepisati file na disketu");
  QStringList lines;
  switch (kind) {
    case CopyKind::AfterObligor:
      lines = {QStringLiteral("Završena je obrada za jednog obveznika"),
               QStringLiteral("Za obveznika je određen i HASH broj"), formed, question};
      break;
    case CopyKind::AfterCollective:
      lines = {QStringLiteral("Završeno je spajanje datoteka"), QStringLiteral("Određen je i zbirni HASH broj"), formed,
               question};
      break;
    case CopyKind::Again:
      // The empty first and last lines keep this heading at four lines, the same as the other two
      // kinds.
      lines = {QString(), QStringLiteral("File: ") + QString::fromStdString(file), question, QString()};
      break;
  }
  d.heading = lines.join(QLatin1Char('\n'));
  d.fields = {{QStringLiteral("&Ime izlazne datoteke-file"), "IZLAZ", "s80"}};
  d.okText = QStringLiteral("&Kopiraj datoteku");
  d.cancelText = QStringLiteral("&Odustani");
  return d;
}

QDialog* openCopyWindow(CopyKind kind, DataStore& store, Globals& GLO, QWidget* parent) {
  FormDecl d = copyWindowDeclaration(kind, GLO.ImeDatoteke);
  Record rec(*d.local);
  // Field 0 is IZLAZ, the only field of the LOC label.
  rec.setText(0, defaultMediumDestination("VALTA.RM0"));
  auto* form = new RecordForm(store, std::move(d), Request::Change, rec, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // A failed copy is reported once; the window closes either way.
  form->onSave = [source = GLO.ImeDatoteke](Record& r, Reporter& out) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    copyToMedium(source, r.text(0), out);
    QApplication::restoreOverrideCursor();
    return true;
  };
  static const char* procedures[] = {"KopiranjeDatoteke", "KopiranjeHASH", "KopiDat"};
  // The table is indexed in enum order: AfterObligor 0 gives KopiranjeDatoteke, AfterCollective 1
  // gives KopiranjeHASH, and Again 2 gives KopiDat.
  openSecondary(parent, form, QString::fromLatin1(procedures[static_cast<int>(kind)]));
  return form;
}

QDialog* copyAgain(DataStore& store, Globals& GLO, Reporter& out, QWidget* parent) {
  if (!copySourceExists(GLO.ImeDatoteke, out)) return nullptr;
  return openCopyWindow(CopyKind::Again, store, GLO, parent);
}

}  // namespace kdm::ui
