// A window started from another window (a list opening its record form, a
// form opening the page it checks) belongs to its caller as a window of the
// caller's own thread would: inside the frame it opens as a child of the
// frame beside the others, under its procedure name (its place kept in
// kd_2005.INI, the toolbar acting on it while it is active), and only the
// calling child window waits for it, disabled until it closes; the frame's
// menu, toolbar and every other child stay usable. Outside a frame it is a
// top-level window, modal to the caller's window only.
#pragma once

#include <QString>

#include <functional>

class QMdiSubWindow;
class QWidget;

namespace kdm::ui {

// What a frame offers the windows opened inside it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Shows `window` in a child of the frame at the position kept for
  // `procedure`; the toolbar's help button falls back to `helpTopic`.
  virtual QMdiSubWindow* addChildWindow(QWidget* window, const QString& procedure, const QString& helpTopic) = 0;
  // The help window at `topic`; false for a topic without a page.
  virtual bool showHelp(const QString& topic) = 0;
};

// The frame `w` lies in; nullptr outside one.
WindowHost* hostOf(QWidget* w);

// Whether the caller waits for the window; a window the caller starts in
// a thread of its own (Nothing) is used beside it.
enum class Waiting { Caller, Nothing };

// Opens `window`, built by `caller`, and returns the frame's child holding
// it (nullptr outside a frame). A record form or list asking for help gets
// the frame's help. A caller waiting for several windows is usable again
// once the last of them closed. `closed` runs once the window closed, after
// the caller was made usable again, unless the caller is gone by then.
QMdiSubWindow* openSecondary(QWidget* caller, QWidget* window, const QString& procedure,
                             Waiting waiting = Waiting::Caller, std::function<void()> closed = {});

}  // namespace kdm::ui
