// The windows of the submission in the frame's menu.
#include <QMdiSubWindow>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "submission/ui/check_windows.h"

namespace kdm {

void registerSubmissionWindows(MainFrame& frame) {
  frame.registerWindow(QStringLiteral("KontrolaIzlaza"), [](MainFrame& f) -> QWidget* {
    ui::RecordForm* form = ui::openKontrolaIzlaza(f.store(), f.globals());
    // The form ends as a dialog does; its child window goes with it.
    QObject::connect(form, &QDialog::finished, form, [form] {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
    });
    return form;
  });
}

}  // namespace kdm
