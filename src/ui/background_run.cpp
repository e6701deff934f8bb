#include "ui/background_run.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <mutex>
#include <vector>

#include "data/run_unit.h"

namespace kdm::ui {

namespace {

// Thrown out of a report to unwind a run its user stopped.
struct RunStopped {};

// Status lines on their way to the window. A long run reports one per
// record, far more than a window can draw: they gather here and are shown
// together, every one of them and in order, a few dozen times a second,
// and at once before a message box and when the run ends.
struct PendingStatuses {
  std::mutex mutex;
  std::vector<std::string> texts;
};

constexpr int kStatusPaceMs = 25;

}  // namespace

// The worker's Reporter: everything goes to the window's reporter on the
// window's thread. A message waits for its box, as in a run of the window's
// own thread. What is queued names the run, not the forwarder: the
// forwarder ends with the worker, often before the window has shown it.
class BackgroundRun::Forwarder : public Reporter {
 public:
  Forwarder(BackgroundRun& run, std::shared_ptr<PendingStatuses> pending) : run_(run), pending_(std::move(pending)) {}

  void message(const std::string& text) override {
    stopIfAsked();
    QMetaObject::invokeMethod(
        &run_,
        [this, text] {
          show(run_, *pending_);
          ++run_.messagesShown_;
          run_.shown_.message(text);
          --run_.messagesShown_;
        },
        Qt::BlockingQueuedConnection);
  }
  void status(const std::string& text) override {
    stopIfAsked();
    {
      std::lock_guard<std::mutex> lock(pending_->mutex);
      pending_->texts.push_back(text);
      if (pending_->texts.size() > 1) return;  // their showing is on its way already
    }
    QMetaObject::invokeMethod(
        &run_,
        [run = &run_, pending = pending_] {
          QTimer::singleShot(kStatusPaceMs, run, [run, pending] { show(*run, *pending); });
        },
        Qt::QueuedConnection);
  }
  // On the window's thread: the status lines gathered so far.
  static void show(BackgroundRun& run, PendingStatuses& pending) {
    std::vector<std::string> texts;
    {
      std::lock_guard<std::mutex> lock(pending.mutex);
      texts.swap(pending.texts);
    }
    for (const std::string& t : texts) run.shown_.status(t);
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
  void stopIfAsked() {
    if (run_.cancel_ && !RunUnit::committedOnThisThread()) throw RunStopped{};
  }

  BackgroundRun& run_;
  std::shared_ptr<PendingStatuses> pending_;
  std::int64_t lastShown_ = -1;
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
    auto pending = std::make_shared<PendingStatuses>();
    Forwarder out(*this, pending);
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
    QMetaObject::invokeMethod(
        this,
        [this, succeeded, stopped, pending] {
          thread_->wait();
          Forwarder::show(*this, *pending);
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
