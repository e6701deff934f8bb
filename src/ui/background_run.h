// A long run of the core (forming, a formal check, an input check) on a
// worker thread with a connection to the store of its own, so the window
// that started it, and every other window, stays usable meanwhile.
//
// What the run reports reaches its window: status texts (gathered and
// drawn a few dozen times a second, every one in order) and progress as
// the run goes, a message as the window's message box, the run waiting
// for OK.
// Cancel asks the run to stop; it stops at its next report by unwinding
// (its transaction rolls back, its temporary files are removed), unless it
// has already committed: then it runs to its end. A window closed during a
// run asks first, then cancels and waits for the end.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "data/record_layer.h"
#include "ui/window_reporter.h"

namespace kdm::ui {

// Asked before a window with a run going closes.
inline constexpr const char* kStopRunQuestion = "Obrada je u tijeku. Želite li je prekinuti?";
// The status line of a run its user stopped.
inline constexpr const char* kRunCancelled = "Obrada je prekinuta. Podaci su ostali kakvi su bili prije obrade.";

class BackgroundRun : public QObject {
  Q_OBJECT

 public:
  // The run's own connection, and what it reports.
  using Work = std::function<bool(DataStore& store, Reporter& out)>;

  BackgroundRun(QWidget* window, WindowReporter& shown);
  ~BackgroundRun() override;

  // Starts `work` on the store of `dataDir`; false when a run is going.
  bool start(const std::string& dataDir, Work work);
  bool isRunning() const { return running_; }
  // Asks the run to stop at its next report.
  void cancel() { cancel_ = true; }
  // Turns the event loop until the run has ended.
  void waitForEnd();
  // For a window's close: true when nothing runs, or the user chose to
  // stop the run (it has ended when this returns); false keeps the window.
  bool mayClose();

 signals:
  // On the window's thread: the work's result, or cancelled.
  void finished(bool succeeded, bool cancelled);

 private:
  class Forwarder;

  QPointer<QWidget> window_;
  WindowReporter& shown_;
  std::unique_ptr<QThread> thread_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  int messagesShown_ = 0;
};

}  // namespace kdm::ui
