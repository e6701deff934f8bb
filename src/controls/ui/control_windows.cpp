// The windows of the control matrix in the frame's menu.
#include <QPointer>

#include <memory>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "controls/ui/control_row_form.h"
#include "controls/ui/stablo.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"
#include "ui/window_reporter.h"

namespace kdm {

Stablo* openStablo(DataStore& store, Globals& GLO, QWidget* parent) {
  // The window the form and the messages belong to, known once it exists.
  auto self = std::make_shared<QPointer<QWidget>>();
  // The callbacks exist before the window does, yet need it as parent and message target. They
  // share a pointer that is filled in once the Stablo is built, and QPointer becomes null if the
  // window is destroyed.
  auto openRow = [&store, &GLO, self](Stablo::Request request, std::function<void()> stored) {
    ui::WindowReporter out(*self);
    ui::RecordForm* form = ui::openControlRowForm(store, GLO, static_cast<ui::Request>(request), out, *self);
    if (!form) return;
    // The connection lasts as long as the Stablo; `stored` runs only for a completed form.
    QObject::connect(form, &QDialog::finished, self->data(), [form, stored] {
      if (form->response() == ui::Response::Completed) stored();
    });
    ui::openSecondary(self->data(), form, QStringLiteral("AzurVEZNATAB"));
  };
  auto print = [self, &store] {
    ui::WindowReporter out(*self);
    ui::showPrintout(*self, print::controlsJob(store), out);
  };
  auto* w = new Stablo(store, GLO, openRow, print, parent);
  *self = w;
  return w;
}

void registerControlWindows(MainFrame& frame) {
  // The registered factory opens the tree with no parent widget.
  frame.registerWindow(QStringLiteral("Stablo"),
                       [](MainFrame& f) -> QWidget* { return openStablo(f.store(), f.globals()); });
}

}  // namespace kdm
