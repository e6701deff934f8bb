// The windows of forming and of the formed forms in the frame's menu.
#include <QMdiSubWindow>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "forms/ui/form_windows.h"
#include "forms/ui/page_a_windows.h"

namespace kdm {

void registerFormWindows(MainFrame& frame) {
  frame.registerWindow(
      QStringLiteral("NewFormObrazac"),
      [](MainFrame& f) -> QWidget* {
        ui::RecordForm* form = ui::openNewFormObrazac(f.store(), f.globals());
        QObject::connect(form, &ui::RecordForm::helpRequested, form,
                         [form](const QString& topic) { MainFrame::of(form)->showHelp(topic); });
        // "&Zatvori" ends the form as a dialog ends; its child window goes with it.
        QObject::connect(form, &QDialog::finished, form, [form] {
          if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
        });
        return form;
      },
      QStringLiteral("Uputa za dostavu podataka u Valta"));
  frame.registerWindow(
      QStringLiteral("BrowseTBOBRAZACA"),
      [](MainFrame& f) -> QWidget* {
        ui::ListWindow* w = ui::openBrowseTBOBRAZACA(f.store(), f.globals());
        QObject::connect(w, &ui::ListWindow::helpRequested, w,
                         [w](const QString& topic) { MainFrame::of(w)->showHelp(topic); });
        return w;
      },
      QStringLiteral("Upute za rad"));
}

}  // namespace kdm
