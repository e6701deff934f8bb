#include "ui/background_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include "data/run_unit.h"

namespace kdm::ui {

namespace {

// Thrown out of a report to unwind a run its user stopped.
struct RunStopped {};

}  // namespace

// The worker's Reporter: everything goes to the window's reporter on the
// window's thread. A message waits for its box, as in a run of the window's
// own thread. What does not wait may be shown after the run and this
// reporter have ended, so it holds on to the run, never to the reporter.
//
// A run that counts in its status line every few records would wake the
// window's thread for each count, and that costs the run more than its own
// work. So the status line takes the newest text at most every
// kStatusInterval: a text that comes sooner waits in a mailbox that the
// window empties when the interval is over, and whatever waits is shown at
// once before a message box and when the run ends.
class BackgroundRun::Forwarder : public Reporter {
 public:
  static constexpr std::chrono::milliseconds kStatusInterval{50};

  Forwarder(BackgroundRun& run) : run_(run), box_(std::make_shared<Mailbox>()) {}

  void message(const std::string& text) override {
    stopIfAsked();
    showStatusNow();
    QMetaObject::invokeMethod(
        &run_,
        [this, text] {
          ++run_.messagesShown_;
          run_.shown_.message(text);
          --run_.messagesShown_;
        },
        Qt::BlockingQueuedConnection);
  }
  void status(const std::string& text) override {
    stopIfAsked();
    std::lock_guard<std::mutex> lock(box_->mutex);
    box_->text = text;
    box_->fresh = true;
    if (box_->called) return;
    box_->called = true;
    const auto now = std::chrono::steady_clock::now();
    const auto wait = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(kStatusInterval - (now - shown_)),
                                 std::chrono::milliseconds(0), kStatusInterval);
    shown_ = now + wait;
    QMetaObject::invokeMethod(
        &run_,
        [run = &run_, box = box_, wait] {
          if (wait.count() == 0)
            deliver(*run, *box);
          else
            QTimer::singleShot(wait, run, [run, box] { deliver(*run, *box); });
        },
        Qt::QueuedConnection);
  }
  // The status text waiting, shown before anything reported after it.
  void showStatusNow() {
    {
      std::lock_guard<std::mutex> lock(box_->mutex);
      if (!box_->fresh) return;
    }
    QMetaObject::invokeMethod(&run_, [run = &run_, box = box_] { deliver(*run, *box); }, Qt::QueuedConnection);
  }
  void progress(std::int64_t done, std::int64_t total) override {
    stopIfAsked();
    // Drawing every record would only slow the run; a step of the bar is enough.
    if (total > 0 && done != total && done - lastShown_ < std::max<std::int64_t>(1, total / 200)) return;
    lastShown_ = done;
    QMetaObject::invokeMethod(
        &run_, [run = &run_, done, total] { run->shown_.progress(done, total); }, Qt::QueuedConnection);
  }
  void focus(const std::string& field) override {
    QMetaObject::invokeMethod(&run_, [run = &run_, field] { run->shown_.focus(field); }, Qt::QueuedConnection);
  }
  void beep() override {
    QMetaObject::invokeMethod(&run_, [run = &run_] { run->shown_.beep(); }, Qt::QueuedConnection);
  }

 private:
  // The newest status text, shared by the worker and the window.
  struct Mailbox {
    std::mutex mutex;
    std::string text;
    bool fresh = false;   // not shown yet
    bool called = false;  // the window will come for it
  };
  // On the window's thread: the newest text, when it was not shown yet.
  static void deliver(BackgroundRun& run, Mailbox& box) {
    std::string text;
    {
      std::lock_guard<std::mutex> lock(box.mutex);
      box.called = false;
      if (!box.fresh) return;
      box.fresh = false;
      text = std::move(box.text);
    }
    run.shown_.status(text);
  }
  void stopIfAsked() {
    if (run_.cancel_ && !RunUnit::committedOnThisThread()) throw RunStopped{};
  }

  BackgroundRun& run_;
  std::int64_t lastShown_ = -1;
  std::shared_ptr<Mailbox> box_;
  std::chrono::steady_clock::time_point shown_;  // when the window shows the last text called for
};

BackgroundRun::BackgroundRun(QWidget* window, WindowReporter& shown) : QObject(window), window_(window), shown_(shown) {}

BackgroundRun::~BackgroundRun() {
  if (running_) {
    cancel_ = true;
    waitForEnd();
  }
}

bool BackgroundRun::start(const std::string& dataDir, Work work) {
  if (running_) return false;
  running_ = true;
  cancel_ = false;
  thread_.reset(QThread::create([this, dataDir, work = std::move(work)] {
    RunUnit::resetCommittedOnThisThread();
    Forwarder out(*this);
    bool succeeded = false, stopped = false;
    try {
      std::unique_ptr<DataStore> store;
      if (Error e = DataStore::open(dataDir, false, store))
        out.message(e.text);
      else
        succeeded = work(*store, out);
    } catch (const RunStopped&) {
      stopped = true;
    }
    out.showStatusNow();
    QMetaObject::invokeMethod(
        this,
        [this, succeeded, stopped] {
          thread_->wait();
          running_ = false;
          if (stopped) shown_.status(kRunCancelled);
          emit finished(succeeded && !stopped, stopped);
        },
        Qt::QueuedConnection);
  }));
  thread_->start();
  return true;
}

void BackgroundRun::waitForEnd() {
  if (!running_) return;
  QEventLoop loop;
  connect(this, &BackgroundRun::finished, &loop, &QEventLoop::quit);
  loop.exec();
}

bool BackgroundRun::mayClose() {
  if (!running_) return true;
  if (!shown_.ask(QString::fromUtf8(kStopRunQuestion))) return false;
  cancel_ = true;
  // The run waits for a message box of its own: it stops once that is
  // answered, and the window closes when asked again.
  if (messagesShown_ > 0) return false;
  waitForEnd();
  return true;
}

}  // namespace kdm::ui
