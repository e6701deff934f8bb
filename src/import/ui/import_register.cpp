// The windows of the payroll import in the frame's menu.
#include <QMdiSubWindow>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "import/ui/import_windows.h"

namespace kdm {
namespace {

// A process window ends as a dialog does; its child window goes with it,
// and its help button opens the frame's help.
QWidget* inFrame(ui::RecordForm* form) {
  QObject::connect(form, &ui::RecordForm::helpRequested, form,
                   [form](const QString& topic) { MainFrame::of(form)->showHelp(topic); });
  QObject::connect(form, &QDialog::finished, form, [form] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
  });
  return form;
}

}  // namespace

void registerImportWindows(MainFrame& frame) {
  const QString topic = QStringLiteral("Upute za obradu");
  frame.registerWindow(
      QStringLiteral("kontrolaUlaza"),
      [](MainFrame& f) { return inFrame(ui::openKontrolaUlaza(f.store(), f.globals())); }, topic);
  frame.registerWindow(
      QStringLiteral("NewPreuzmiPodatke"),
      [](MainFrame& f) { return inFrame(ui::openNewPreuzmiPodatke(f.store(), f.globals())); }, topic);
  frame.registerWindow(
      QStringLiteral("PregledGresaka"),
      [](MainFrame& f) -> QWidget* {
        ui::ListWindow* w = ui::openPregledGresaka(f.store());
        QObject::connect(w, &ui::ListWindow::helpRequested, w,
                         [w](const QString& t) { MainFrame::of(w)->showHelp(t); });
        return w;
      },
      topic);
}

}  // namespace kdm
