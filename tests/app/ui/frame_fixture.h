// The frame as the window tests drive it: every window registered, its
// menu items found by their text, its children and the active one.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "ui/window_reporter.h"

namespace kdm::test {

inline void registerAndShow(MainFrame& frame) {
  registerAllWindows(frame);
  frame.show();
}

// The item with this text in any of the frame's menus, or in the one titled
// `menu` only.
inline QAction* menuItem(MainFrame& frame, const QString& menu, const QString& text) {
  for (QAction* m : frame.menuBar()->actions())
    if (m->menu() && (menu.isNull() || m->text() == menu))
      for (QAction* a : m->menu()->actions())
        if (a->text() == text) return a;
  return nullptr;
}
inline QAction* menuItem(MainFrame& frame, const QString& text) { return menuItem(frame, QString(), text); }

inline QList<QMdiSubWindow*> children(MainFrame& frame) { return frame.area()->subWindowList(); }
inline QMdiSubWindow* active(MainFrame& frame) { return frame.area()->activeSubWindow(); }
template <class W>
W* widgetOf(QMdiSubWindow* sub) {
  return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
}
template <class W>
W* activeWindow(MainFrame& frame) {
  return widgetOf<W>(active(frame));
}

// A window test on the data directory of `Store` (a fixture with `store`):
// messages are kept, questions answered yes. The SetUp of a test fills its
// data after InFrame::SetUp, then calls openFrame, so the frame reads it.
template <class Store>
class InFrame : public Store {
 protected:
  std::vector<std::string> messages;
  std::unique_ptr<MainFrame> frame;

  void SetUp() override {
    Store::SetUp();
    ui::WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
    ui::WindowReporter::setQuestionHook([](QWidget*, const QString&) { return true; });
  }
  void TearDown() override {
    frame.reset();
    ui::WindowReporter::setMessageHook({});
    ui::WindowReporter::setQuestionHook({});
    Store::TearDown();
  }
  // Shown and active, so that keys and focus reach its children.
  void openFrame() {
    frame = std::make_unique<MainFrame>(*this->store);
    registerAndShow(*frame);
    QApplication::setActiveWindow(frame.get());
  }

  QAction* menuItem(const QString& text) { return test::menuItem(*frame, text); }
  QAction* menuItem(const QString& menu, const QString& text) { return test::menuItem(*frame, menu, text); }
  // Triggers the item; the child it opened, if any.
  QMdiSubWindow* chooseMenu(const QString& text) {
    QAction* item = menuItem(text);
    if (!item) {
      ADD_FAILURE() << text.toStdString();
      return nullptr;
    }
    item->trigger();
    return active();
  }
  QList<QMdiSubWindow*> children() { return test::children(*frame); }
  QMdiSubWindow* active() { return test::active(*frame); }
  template <class W>
  W* activeWindow() {
    return test::activeWindow<W>(*frame);
  }
  static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace kdm::test
