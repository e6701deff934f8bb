/*
 * Tests the export, import and take-over windows over a register store. The fixture records
 * message texts and question texts through WindowReporter hooks. It answers every question with
 * `answer`, so a test can pick yes or no before a run. run() shows a window, types a folder over
 * the preset PRETINAC text and presses Return. If a background run was started, run() waits for
 * it, so every check after run() sees the finished state.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/seed.h"
#include "register/register_fixture.h"
#include "transfer/transfer.h"
#include "transfer/ui/transfer_windows.h"

namespace kdm::ui {

using namespace test;

class TransferWindows : public RegisterStore {
 protected:
  // Exports go into this second temporary folder, apart from the store's own directory.
  TempDir elsewhere;
  std::vector<std::string> messages;
  std::vector<QString> questions;
  // Returned by the question hook; it starts as yes.
  bool answer = true;
  void SetUp() override {
    RegisterStore::SetUp();
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
    WindowReporter::setQuestionHook([this](QWidget*, const QString& q) {
      questions.push_back(q);
      return answer;
    });
  }
  void TearDown() override {
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    RegisterStore::TearDown();
  }
  // Types the folder and presses the window's OK button; waits for its run.
  void run(RecordForm& w, const std::string& folder) {
    w.show();
    QApplication::setActiveWindow(&w);
    auto* edit = qobject_cast<QLineEdit*>(w.fieldWidget("PRETINAC"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(folder));
    QTest::keyClick(&w, Qt::Key_Return);
    // There is nothing to wait for when the window created no run.
    if (w.backgroundRun()) w.backgroundRun()->waitForEnd();
  }
  std::size_t obligors() { return all<TBPOSLOD>("KEYREDBROJ").size(); }
  void addObligor(DataStore& s, int n) {
    File<TBPOSLOD> pos(s);
    ASSERT_FALSE(pos.open());
    pos.rec.REDBROJ = static_cast<std::int16_t>(n);
    pos.rec.NAZIV = "Tvrtka";
    ASSERT_FALSE(pos.add());
  }
};

// Export, then import asks before it replaces; "Odustani" keeps the data.
TEST_F(TransferWindows, ExportThenImportAfterTheQuestion) {
  addObligor(*store, 1);
  const std::string folder = elsewhere.file("izvoz");
  std::unique_ptr<RecordForm> ex(openExportDatoteka(*store));
  ex->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(qobject_cast<QLineEdit*>(ex->fieldWidget("PRETINAC"))->text().toStdString(), dir.file("export"));
  // The "..." button is expected to stay disabled until an export has been made, and to be enabled
  // afterwards.
  EXPECT_FALSE(ex->ownButton("...")->isEnabled());
  run(*ex, folder);
  EXPECT_EQ(messages, std::vector<std::string>{kExportDone});
  EXPECT_TRUE(ex->ownButton("...")->isEnabled());
  EXPECT_TRUE(ex->isVisible());

  // A second obligor makes the live store differ from the export, so a real import shows as the
  // count going from 2 to 1.
  addObligor(*store, 2);
  std::unique_ptr<RecordForm> im(openImportDatoteka(*store));
  im->setAttribute(Qt::WA_DeleteOnClose, false);
  messages.clear();
  // This folder is never created, so import reports kWrongFolder without asking the question.
  run(*im, elsewhere.file("nema"));
  EXPECT_EQ(messages, std::vector<std::string>{kWrongFolder});
  EXPECT_TRUE(questions.empty());

  messages.clear();
  // Answering no must leave both obligors and report nothing.
  answer = false;
  run(*im, folder);
  EXPECT_EQ(questions, std::vector<QString>{QString::fromUtf8(kReplaceQuestion)});
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(obligors(), 2u);

  answer = true;
  run(*im, folder);
  EXPECT_EQ(messages, std::vector<std::string>{kImportDone});
  EXPECT_EQ(obligors(), 1u);
}

TEST_F(TransferWindows, TakeOverShowsTheDirectoryThenTheCounts) {
  TempDir last;
  InitResult result;
  ASSERT_FALSE(initDataDirectory(last.path(), result));
  {
    std::unique_ptr<DataStore> old;
    ASSERT_FALSE(DataStore::open(last.path(), false, old));
    // One obligor and one employee in the previous year's store make the take-over report one read
    // and one written.
    addObligor(*old, 4);
    File<TBZAPOSL> rad(*old);
    ASSERT_FALSE(rad.open());
    rad.rec.REDBROJ = 4;
    rad.rec.JMBG = kMbg;
    ASSERT_FALSE(rad.add());
  }
  std::unique_ptr<RecordForm> w(openPreuzmiZaposlene(*store));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), "Preuzimanje podataka iz 2004");
  run(*w, last.path());
  // The window first reports the current store's directory, then the counts.
  EXPECT_EQ(messages, (std::vector<std::string>{dir.path(), "Procitano:1 upisano:1"}));
  EXPECT_EQ(all<TBZAPOSL>("KEYOSOBA").size(), 1u);
}

}  // namespace kdm::ui
