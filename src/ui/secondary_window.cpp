#include "ui/secondary_window.h"

#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {
namespace {

// How many windows the waiting window waits for.
constexpr const char* kWaitingFor = "kdmWaitingFor";

// The window that waits: the frame's child the caller lies in, or the
// caller's top-level window.
QWidget* callerWindowOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow()) return p;
  return nullptr;
}

QString helpTopicOf(QWidget* w) {
  if (auto* form = qobject_cast<RecordForm*>(w)) return form->windowHelpTopic();
  if (auto* list = qobject_cast<ListWindow*>(w)) return list->declaration().helpTopic;
  return {};
}

// Runs `closed` when the watched window is hidden by the program (closed),
// not by the window system (minimised).
class CloseWatch : public QObject {
 public:
  CloseWatch(QObject* watched, std::function<void()> closed) : QObject(watched), closed_(std::move(closed)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide && !event->spontaneous()) closed_();
    return false;
  }

 private:
  std::function<void()> closed_;
};

}  // namespace

WindowHost* hostOf(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* host = dynamic_cast<WindowHost*>(w)) return host;
  return nullptr;
}

QMdiSubWindow* openSecondary(QWidget* caller, QWidget* window, const QString& procedure, Waiting waiting,
                             std::function<void()> closed) {
  struct State {
    QPointer<QWidget> caller, waits;
    std::function<void()> closed;
    bool done = false;
  };
  auto state = std::make_shared<State>();
  state->caller = caller;
  state->closed = std::move(closed);

  QMdiSubWindow* sub = nullptr;
  QWidget* frame = nullptr;
  for (QWidget* p = caller; p && !frame; p = p->parentWidget())
    if (dynamic_cast<WindowHost*>(p)) frame = p;
  if (waiting == Waiting::Caller) {
    // In a frame only a child of it waits, never the frame itself.
    QWidget* w = callerWindowOf(caller);
    if (!frame || qobject_cast<QMdiSubWindow*>(w)) state->waits = w;
  }
  if (frame) {
    sub = dynamic_cast<WindowHost*>(frame)->addChildWindow(window, procedure, helpTopicOf(window));
    auto help = [host = QPointer<QWidget>(frame)](const QString& topic) {
      if (auto* h = dynamic_cast<WindowHost*>(host.data())) h->showHelp(topic);
    };
    if (auto* form = qobject_cast<RecordForm*>(window)) QObject::connect(form, &RecordForm::helpRequested, form, help);
    if (auto* list = qobject_cast<ListWindow*>(window)) QObject::connect(list, &ListWindow::helpRequested, list, help);
    // A dialog ends by hiding itself; its child of the frame goes with it.
    if (auto* dialog = qobject_cast<QDialog*>(window))
      QObject::connect(dialog, &QDialog::finished, sub, [sub] { sub->close(); });
    if (state->waits) {
      // A caller may wait for several windows at once (the report of a run
      // and then the copy window); it is usable again once all have closed.
      state->waits->setProperty(kWaitingFor, state->waits->property(kWaitingFor).toInt() + 1);
      state->waits->setEnabled(false);
      // A caller closed with the frame takes its window with it.
      QObject::connect(state->waits, &QObject::destroyed, sub, [sub] { sub->close(); });
    }
  } else {
    if (!window->isWindow()) window->setWindowFlag(Qt::Window);
    if (state->waits) window->setWindowModality(Qt::WindowModal);
  }

  auto finish = [state] {
    if (state->done) return;
    state->done = true;
    const int left = state->waits ? state->waits->property(kWaitingFor).toInt() - 1 : -1;
    if (left >= 0) state->waits->setProperty(kWaitingFor, left);
    if (left == 0) {
      state->waits->setEnabled(true);
      if (auto* s = qobject_cast<QMdiSubWindow*>(state->waits.data()))
        if (s->mdiArea()) s->mdiArea()->setActiveSubWindow(s);
    }
    if (state->caller && state->closed) state->closed();
  };
  new CloseWatch(sub ? static_cast<QWidget*>(sub) : window, finish);
  QObject::connect(window, &QObject::destroyed, finish);

  if (!sub) {
    window->show();
    window->raise();
    window->activateWindow();
  }
  return sub;
}

}  // namespace kdm::ui
