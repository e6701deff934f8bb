/*
 * Tests the copy window shown after a submission file is formed, the reprint of a missing file,
 * and the collective file list. The fixture records every message box text in `messages` and
 * answers every question with yes. Before each test it writes a one-line submission file named by
 * GLO.ImeDatoteke. TearDown clears both hooks so they do not leak into later tests. copyTo drives
 * a copy window as a user would: it types the destination into the window's only line edit and
 * presses Return.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <sstream>

#include "register/register_fixture.h"
#include "submission/ui/collective_windows.h"
#include "submission/ui/copy_windows.h"

namespace kdm::ui {

using namespace test;

class CopyWindows : public RegisterStore {
 protected:
  std::vector<std::string> messages;
  void SetUp() override {
    RegisterStore::SetUp();
    // The text is recorded instead of shown, so a test can check the exact wording and the number
    // of reports; an empty vector means nothing was reported.
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
    WindowReporter::setQuestionHook([](QWidget*, const QString&) { return true; });
    // The copy windows read this file as their source and quote its name in their texts, so it
    // must exist before a window opens.
    GLO.ImeDatoteke = dir.file("F0015001.TXT");
    std::ofstream(GLO.ImeDatoteke) << "submission\n";
  }
  void TearDown() override {
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    RegisterStore::TearDown();
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Types the destination and presses "Kopiraj datoteku".
  static void copyTo(QDialog* w, const std::string& destination) {
    QApplication::setActiveWindow(w);
    auto* edit = w->findChild<QLineEdit*>();
    edit->setFocus();
    // Selecting all makes the typed text replace the destination the window proposes instead of
    // being appended to it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(destination));
    QTest::keyClick(w, Qt::Key_Return);
  }
};

// The copy replaces the destination; a destination that cannot be written
// is reported and nothing is left there; the window closes either way.
TEST_F(CopyWindows, CopyToTheMediumAndARefusedDestination) {
  const std::string medium = dir.file("VALTA.RM0");
  std::ofstream(medium) << "old\n";
  // QPointer turns null if the window deletes itself on close, which is why the later checks
  // accept either a deleted or a hidden window.
  QPointer<QDialog> w = openCopyWindow(CopyKind::AfterObligor, *store, GLO, nullptr);
  EXPECT_EQ(w->windowTitle(), "Upozorenje");
  EXPECT_TRUE(w->findChild<QLabel*>()->text().contains(
      QString::fromStdString("Formiran je file " + GLO.ImeDatoteke)));
  EXPECT_TRUE(w->findChild<QLineEdit*>()->text().endsWith("VALTA.RM0"));
  copyTo(w, medium);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_EQ(slurp(medium), "submission\n");
  // Lets the close that follows the copy take effect before visibility is checked.
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull() || !w->isVisible());

  // The test never creates the "missing" folder, so the copy cannot create the destination there.
  const std::string nowhere = dir.file("missing/VALTA.RM0");
  w = openCopyWindow(CopyKind::AfterCollective, *store, GLO, nullptr);
  copyTo(w, nowhere);
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 checks only for a prefix, because the error text after "Error=" comes
  // from the system and is not compared.
  EXPECT_EQ(messages[0].rfind("Greška, file: " + GLO.ImeDatoteke + " " + nowhere + " Error=", 0), 0u) << messages[0];
  EXPECT_FALSE(std::ifstream(nowhere).good());
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(CopyWindows, PrijepisOfAMissingFileSaysSo) {
  // With the source gone, copyAgain returns no window and reports the file as not found.
  std::remove(GLO.ImeDatoteke.c_str());
  WindowReporter out(nullptr);
  EXPECT_EQ(copyAgain(*store, GLO, out, nullptr), nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{"File: " + GLO.ImeDatoteke + " nije pronađen"});
}

// The list is edited as typed, nothing checked; the collective run with an
// empty list reports and opens no copy window.
TEST_F(CopyWindows, TheCollectiveListAndAnEmptyCollectiveRun) {
  std::unique_ptr<ListWindow> list(openBrowseFileovi(*store, GLO, nullptr));
  // Deletion on close is turned off so the unique_ptr stays the only owner of the window.
  list->setAttribute(Qt::WA_DeleteOnClose, false);
  list->show();
  list->trigger(ListAction::Add);
  auto* form = list->findChild<RecordForm*>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), "Dodavanje podataka");
  QApplication::setActiveWindow(form);
  for (auto [field, text] : {std::pair{"FIRMA", "5"}, {"IMEFIRME", "Obrt"}, {"IDENTIFIKATOR", "0055001"},
                             {"IMEFILE", "/nema/F.TXT"}}) {
    auto* e = qobject_cast<QLineEdit*>(form->fieldWidget(field));
    e->setFocus();
    QTest::keyClicks(e, text);
  }
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(list->model()->data(list->model()->index(0, 3)).toString(), "/nema/F.TXT");
  list->trigger(ListAction::Remove);
  // Remove opens a new form while the add form is still a child, so back() takes the newest one.
  form = list->findChildren<RecordForm*>().back();
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_EQ(list->model()->rowCount(), 0);

  FormDecl d;
  // A one-field local record only gives the form something to edit; the run reads the collective
  // list, which the removal above left empty.
  d.local = localLabel("LOC", {{"X", FieldType::Short, 0, 0}});
  RecordForm window(*store, d, Request::Change, Record(*d.local));
  formCollectiveFileFrom(window, *store, GLO);
  // Blocks until the background run ends, so the messages and GLO.Status are final when they are
  // checked.
  window.backgroundRun()->waitForEnd();
  EXPECT_EQ(messages, std::vector<std::string>{"Greška pri kreiranju jedinstvenog HASH broja"});
  EXPECT_EQ(GLO.Status, 1);
  EXPECT_TRUE(window.findChildren<RecordForm*>().empty());  // no copy window
}

}  // namespace kdm::ui
