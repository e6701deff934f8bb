#include "import/ui/file_entry.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "ui/record_form.h"

namespace kdm::ui {

QStringList inputFileFilters() {
  // The descriptions are the program's; the patterns also match the lower
  // case names that file systems other than Windows' tell apart.
  return {
      QStringLiteral("Tekstualna datoteka (*.TXT *.txt)"),
      QStringLiteral("Valta datoteka (*.RM* *.rm*)"),
      QStringLiteral("Svi tipovi datoteka (*)"),
  };
}

QString chooseInputFile(QWidget* parent, const QString& start) {
  const QString trimmed = start.trimmed();
  const QFileInfo info(trimmed);
  const bool isFile = !trimmed.isEmpty() && info.isFile();
  // A path typed only in part starts where its directory is.
  const QString directory = trimmed.isEmpty() || info.isDir() ? trimmed : info.absolutePath();
  QFileDialog dialog(parent, QString::fromUtf8(kFileDialogTitle), directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(inputFileFilters());
  if (isFile) dialog.selectFile(info.absoluteFilePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString chosen = dialog.selectedFiles().constFirst();
  while (chosen.endsWith(QLatin1Char(' '))) chosen.chop(1);
  return chosen;
}

QPushButton* addFileChooser(RecordForm& form, const std::string& field) {
  auto* edit = qobject_cast<QLineEdit*>(form.fieldWidget(field));
  if (!edit) return nullptr;
  auto* button = new QPushButton(QStringLiteral("..."), &form);
  button->setAccessibleName(QString::fromUtf8(kFileDialogTitle));
  button->setToolTip(QString::fromUtf8(kFileDialogTitle));
  button->setAutoDefault(false);
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  for (QBoxLayout* row : form.findChildren<QBoxLayout*>()) {
    const int at = row->indexOf(edit);
    if (at < 0) continue;
    row->insertWidget(at + 1, button);
    break;
  }
  QWidget::setTabOrder(edit, button);
  form.reporter().registerField("Ulazna datoteka", edit);
  QObject::connect(button, &QPushButton::clicked, &form, [&form, edit, field] {
    const QString chosen = chooseInputFile(&form, edit->text());
    if (chosen.isEmpty()) return;
    // Into the record too: the form shows its record again whenever a
    // choice elsewhere changes it.
    Record r = form.record();
    if (Error e = r.parse(r.index(field), chosen.toStdString())) return form.reporter().message(e.text);
    form.setRecord(r);
    edit->setFocus(Qt::OtherFocusReason);
  });
  return button;
}

}  // namespace kdm::ui
