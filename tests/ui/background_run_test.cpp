// A run on the worker thread: its reports reach the window, and a run its
// user stops before the commit leaves the store and the delivered file as
// they were; after the commit it runs to its end.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "data/records.h"
#include "data/run_unit.h"
#include "temp_dir.h"
#include "ui/background_run.h"
#include "ui/record_form.h"

namespace kdm::ui {
namespace {

struct BackgroundRunTest : ::testing::Test {
  test::EmptyStore s;
  QWidget window;
  WindowReporter shown{&window};
  std::vector<std::string> messages;
  std::function<void(const std::string&)> onMessage;
  std::thread::id messageThread;

  void SetUp() override {
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) {
      messageThread = std::this_thread::get_id();
      messages.push_back(t.toStdString());
      if (onMessage) onMessage(t.toStdString());
    });
  }
  void TearDown() override { WindowReporter::setMessageHook({}); }

  std::int64_t obligors() {
    RecordFile f(*s.store, "TBPOSLOD");
    EXPECT_FALSE(f.open());
    return f.count();
  }

  // Adds three obligors and delivers OUT.TXT in one unit, with a message
  // before and after the commit and a status per obligor. With a gate the
  // run waits after its first message until the gate opens.
  std::atomic<bool>* gate = nullptr;
  BackgroundRun::Work work() {
    const std::string final = s.dir.file("OUT.TXT"), source = s.dir.file("SRC.TXT");
    std::ofstream(source) << "new\n";
    return [final, source, gate = gate](DataStore& store, Reporter& out) {
      RunUnit run(store);
      if (run.hold({"TBPOSLOD"}) || run.begin({final})) return false;
      File<TBPOSLOD> pos(store);
      if (pos.open()) return false;
      for (int n = 1; n <= 3; ++n) {
        pos.rec = TBPOSLOD{};
        pos.rec.REDBROJ = static_cast<std::int16_t>(n);
        pos.rec.NAZIV = "Tvrtka";
        if (pos.insert()) return false;
        if (n == 2) {
          out.message("before commit");
          while (gate && !*gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        out.status("Obrađeno " + std::to_string(n));
      }
      if (run.stage(source, final) || run.commit()) return false;
      out.message("after commit");
      out.status("Gotovo");
      return true;
    };
  }
};

TEST_F(BackgroundRunTest, ReportsReachTheWindowAndTheRunCompletes) {
  BackgroundRun run(&window, shown);
  bool succeeded = false, cancelled = true;
  QObject::connect(&run, &BackgroundRun::finished, [&](bool ok, bool c) { succeeded = ok, cancelled = c; });
  ASSERT_TRUE(run.start(s.dir.path(), work()));
  EXPECT_FALSE(run.start(s.dir.path(), work()));  // one run at a time
  run.waitForEnd();
  EXPECT_TRUE(succeeded);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(messages, (std::vector<std::string>{"before commit", "after commit"}));
  EXPECT_EQ(messageThread, std::this_thread::get_id());  // boxes belong to the window's thread
  EXPECT_EQ(obligors(), 3);
  std::ifstream in(s.dir.file("OUT.TXT"));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "new");
}

// Status texts and progress do not wait for the window: the status line
// takes the newest text now and then, not every count, shows the text
// before a message box follows it, and the last ones reach the window
// after the worker has ended.
TEST_F(BackgroundRunTest, TheStatusLineShowsTheNewestTextAndTheLastOneArrives) {
  QStatusBar bar;
  QProgressBar progress;
  shown.setStatusLine(&bar);
  shown.setProgressBar(&progress);
  int texts = 0;
  QObject::connect(&bar, &QStatusBar::messageChanged, [&](const QString&) { ++texts; });
  QString beforeTheBox;
  onMessage = [&](const std::string&) { beforeTheBox = bar.currentMessage(); };
  BackgroundRun run(&window, shown);
  ASSERT_TRUE(run.start(s.dir.path(), [](DataStore&, Reporter& out) {
    out.status("Radim");
    out.status("Provjera");
    out.message("Pazi");
    for (int i = 1; i <= 10000; ++i) {
      out.status("Obrađeno " + std::to_string(i));
      out.progress(2 * i, 20000);
    }
    return true;
  }));
  run.waitForEnd();
  onMessage = {};
  EXPECT_EQ(beforeTheBox, QString::fromUtf8("Provjera"));
  EXPECT_EQ(bar.currentMessage(), QString::fromUtf8("Obrađeno 10000"));
  EXPECT_LT(texts, 1000);
  EXPECT_EQ(progress.value(), 20000);
  EXPECT_EQ(progress.maximum(), 20000);
}

// A text that had to wait is shown without a further report: a run that
// says what it does next and then works long without a word shows it.
TEST_F(BackgroundRunTest, AWaitingStatusTextIsShownWhileTheRunWorksOn) {
  QStatusBar bar;
  shown.setStatusLine(&bar);
  std::atomic<bool> open{false};
  BackgroundRun run(&window, shown);
  ASSERT_TRUE(run.start(s.dir.path(), [&open](DataStore&, Reporter& out) {
    out.status("Radim");
    out.status("Zbrajam");
    while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar.currentMessage() == QStringLiteral("Zbrajam"); }, 5000));
  open = true;
  run.waitForEnd();
}

TEST_F(BackgroundRunTest, StoppedBeforeTheCommitNothingChangesAfterItTheRunEnds) {
  std::ofstream(s.dir.file("OUT.TXT")) << "old\n";
  for (const char* at : {"before commit", "after commit"}) {
    SCOPED_TRACE(at);
    messages.clear();
    BackgroundRun run(&window, shown);
    onMessage = [&](const std::string& text) {
      if (text == at) run.cancel();
    };
    bool succeeded = false, cancelled = false;
    QObject::connect(&run, &BackgroundRun::finished, [&](bool ok, bool c) { succeeded = ok, cancelled = c; });
    ASSERT_TRUE(run.start(s.dir.path(), work()));
    run.waitForEnd();
    const bool before = std::string(at) == "before commit";
    EXPECT_EQ(cancelled, before);
    EXPECT_EQ(succeeded, !before);
    EXPECT_EQ(obligors(), before ? 0 : 3);
    std::ifstream in(s.dir.file("OUT.TXT"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, before ? "old" : "new");
    EXPECT_FALSE(std::ifstream(s.dir.file("OUT.TXT.kdmtmp")).good());
  }
}

TEST_F(BackgroundRunTest, ClosingAsksAndStopsOrKeepsTheRun) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    std::atomic<bool> open{false};
    gate = &open;
    BackgroundRun run(&window, shown);
    bool asked = false;
    WindowReporter::setQuestionHook([&](QWidget*, const QString& q) {
      asked = q == QString::fromUtf8(kStopRunQuestion);
      // The run goes on once the answer is taken.
      QTimer::singleShot(20, [&] { open = true; });
      return stop;
    });
    // The window is closed while the run waits, after its first message.
    bool closed = !stop;
    onMessage = [&](const std::string& text) {
      if (text == "before commit") QTimer::singleShot(0, [&] { closed = run.mayClose(); });
    };
    ASSERT_TRUE(run.start(s.dir.path(), work()));
    run.waitForEnd();
    EXPECT_TRUE(asked);
    EXPECT_EQ(closed, stop);
    EXPECT_EQ(obligors(), stop ? 0 : 3);
    if (!stop) {  // emptied for the next round
      RecordFile f(*s.store, "TBPOSLOD");
      ASSERT_FALSE(f.open(OpenMode::Exclusive));
      ASSERT_FALSE(f.empty());
    }
  }
  gate = nullptr;
  WindowReporter::setQuestionHook({});
  onMessage = {};
}

// A process window: fields of its own record, OK running the work in the
// background while its buttons wait, the window staying open after it,
// and Esc during the run asking before it stops the run.
TEST_F(BackgroundRunTest, AProcessWindowRunsItsWorkAndStaysOpen) {
  FormDecl d;
  d.title = QStringLiteral("Obrada");
  d.local = localLabel("LOC", {{"BROJ", FieldType::Short, 0, 0}});
  d.stayOpen = true;
  d.progress = true;
  d.okText = QStringLiteral("&Obrada");
  d.fields = {{QStringLiteral("&Broj"), "BROJ", "N3"}};
  RecordForm form(*s.store, d, Request::Change, Record(*d.local));
  std::atomic<bool> open{false};
  gate = &open;
  bool done = false, cancelled = false;
  form.onSave = [&](Record& r, Reporter&) {
    EXPECT_EQ(r.integer(r.index("BROJ")), 7);
    return form.runInBackground(work(), [&](bool, bool c) { done = true, cancelled = c; });
  };
  form.show();
  QApplication::setActiveWindow(&form);
  auto* number = qobject_cast<QLineEdit*>(form.fieldWidget("BROJ"));
  number->setFocus();
  QTest::keyClicks(number, "7");
  bool keptRunning = false;
  onMessage = [&](const std::string& text) {
    if (text != "before commit") return;
    EXPECT_FALSE(form.okButton()->isEnabled());
    EXPECT_TRUE(form.isRunning());
    // Esc asks; "no" keeps the run and the window.
    WindowReporter::setQuestionHook([&](QWidget*, const QString&) { return false; });
    QTimer::singleShot(0, [&] {
      form.reject();
      keptRunning = form.isVisible() && form.isRunning();
      open = true;
    });
  };
  QTest::keyClick(&form, Qt::Key_Return);
  form.backgroundRun()->waitForEnd();
  EXPECT_TRUE(keptRunning);
  EXPECT_TRUE(done);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.okButton()->isEnabled());
  EXPECT_EQ(obligors(), 3);
  WindowReporter::setQuestionHook({});
  gate = nullptr;
  onMessage = {};
}

}  // namespace
}  // namespace kdm::ui
