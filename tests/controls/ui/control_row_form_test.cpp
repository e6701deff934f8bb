/*
 * Tests the form that edits one VEZNATAB row chosen by its key codes VOB, VOI and OO, and the
 * control tree that opens this form inside the frame. The fixture records messages and questions
 * through WindowReporter hooks and answers every question with `answer`. open builds the form for
 * a request with GLO and the fixture's reporter `out`. It returns null when there is nothing to
 * open, and otherwise shows the form and makes it active. Fields are set from the keyboard by
 * choose, and results are read back from the store with rows and row.
 */
#include "controls/ui/control_row_form.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/ui/frame_fixture.h"
#include "controls/ui/stablo.h"
#include "register/register_fixture.h"
#include "print/preview_capture.h"

namespace kdm::ui {

using namespace test;

// The name assistive technology reads for a field: its own, or for a drop
// list (named by its current item on this platform) the label it is
// labelled by.
inline QString spokenName(QWidget* w) {
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
  if (!qobject_cast<QComboBox*>(w)) return i->text(QAccessible::Name);
  // The first Label relation supplies the name. A drop list with no such relation gets an empty
  // string.
  for (const auto& [other, relation] : i->relations(QAccessible::Label)) return other->text(QAccessible::Name);
  return {};
}

class ControlRowForm : public RegisterStore {
 protected:
  std::vector<std::string> messages;
  // Every question text asked through the hook, in order.
  std::vector<std::string> questions;
  bool answer = true;
  void SetUp() override {
    RegisterStore::SetUp();
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
    WindowReporter::setQuestionHook([this](QWidget*, const QString& t) {
      questions.push_back(t.toStdString());
      return answer;
    });
  }
  void TearDown() override {
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    RegisterStore::TearDown();
  }
  std::unique_ptr<RecordForm> open(Request request) {
    std::unique_ptr<RecordForm> f(openControlRowForm(*store, GLO, request, out));
    // A null form means nothing was opened. A delete on a missing row, for example, reports a read
    // error to `out`.
    if (!f) return f;
    // The unique_ptr owns the form, so closing must not delete it.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
  }
  static QComboBox* combo(RecordForm& f, const char* field) { return qobject_cast<QComboBox*>(f.fieldWidget(field)); }
  // Picks the item whose text starts with `text`, from the keyboard.
  static void choose(RecordForm& f, const char* field, const char* text) {
    QComboBox* c = combo(f, field);
    ASSERT_NE(c, nullptr) << field;
    c->setFocus();
    // Home starts the search at the first item. At most count() Down presses walk the list once,
    // and the assert catches a text that is not in it.
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < c->count() && !c->currentText().startsWith(QString::fromUtf8(text)); ++i)
      QTest::keyClick(c, Qt::Key_Down);
    ASSERT_TRUE(c->currentText().startsWith(QString::fromUtf8(text))) << field << " " << text;
  }
  // The texts the form shows above its fields.
  static QStringList headings(RecordForm& f) {
    QStringList texts;
    for (QLabel* l : f.findChildren<QLabel*>())
      if (!l->buddy() && l->alignment() & Qt::AlignHCenter) texts << l->text();
    return texts;
  }
  // All rows in KEYVOB_VOI order. row picks the one with all three codes, or nullopt.
  std::vector<VEZNATAB> rows() { return all<VEZNATAB>("KEYVOB_VOI"); }
  std::optional<VEZNATAB> row(const std::string& vob, const std::string& voi, const std::string& oo) {
    for (const VEZNATAB& v : rows())
      if (v.VOB == vob && v.VOI == voi && v.OO == oo) return v;
    return std::nullopt;
  }
};

// The eleven range fields. Each is a drop list of range codes.
const char* const kRangeFields[] = {"OBRMJE", "GODINA", "PLAGOD", "PLAMJE", "DANOD", "DANDO",
                                    "IZNOS7", "IZNOS8", "IZNOS9", "IZNOS10", "IZNOS11"};

TEST_F(ControlRowForm, ChangeShowsTheRowTheGlobalsNameWithEveryFieldNamedByItsPrompt) {
  // Change opens on the row whose VOB, VOI and OO equal these three global values.
  GLO.VO = "01", GLO.VrsUpl = "01", GLO.OsnovObr = "11";
  auto f = open(Request::Change);
  ASSERT_TRUE(f);
  EXPECT_EQ(headings(*f), (QStringList{QStringLiteral("KONTROLA PODATAKA"), QStringLiteral("Promjena kontrole")}));
  EXPECT_EQ(combo(*f, "VOB")->currentText().left(2), QStringLiteral("01"));
  // The key codes are chosen, not typed: the list shows code and description.
  EXPECT_FALSE(combo(*f, "OO")->isEditable());
  EXPECT_EQ(combo(*f, "OO")->currentText(), QStringLiteral("11  Radni odnos kod pravne osobe"));
  EXPECT_EQ(combo(*f, "IZNOS7")->currentText(), QStringLiteral(">0"));
  EXPECT_EQ(combo(*f, "IZNOS10")->currentText(), QStringLiteral(">=0"));
  // OBRMJE offers exactly three codes.
  EXPECT_EQ(combo(*f, "OBRMJE")->count(), 3);

  for (const FormField& d : controlRowFormDeclaration(Request::Change).fields) {
    QWidget* w = f->fieldWidget(d.field);
    ASSERT_NE(w, nullptr) << d.field;
    // Each declared field must be spoken by exactly its prompt.
    EXPECT_EQ(spokenName(w), d.prompt) << d.field;
  }
  // The groups, the heading and the note as the user reads them.
  QStringList groups;
  for (QGroupBox* g : f->findChildren<QGroupBox*>()) groups << g->title();
  EXPECT_EQ(groups, (QStringList{QStringLiteral("I. OSNOVNI PODACI"),
                                 QString::fromUtf8("III. KONTROLNI PODACI PO OBVEZNIKU PODNOŠENJA PODATAKA"),
                                 QStringLiteral("IV. PODACI PO OSIGURANICIMA"), QStringLiteral("Napomena")}));
  QStringList labels;
  for (QLabel* l : f->findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("KONTROLA PODATAKA")));
  EXPECT_TRUE(labels.filter(QString::fromUtf8("Za navednu kombinaciju VOB, VOI i OO potatak mora biti:")).size() == 1);
  EXPECT_TRUE(labels.filter(QString::fromUtf8("(nula ili veći od nule)")).size() == 1);

  // A change is stored over the same row.
  choose(*f, "IZNOS10", ">0");
  QTest::mouseClick(f->okButton(), Qt::LeftButton);
  EXPECT_EQ(f->response(), Response::Completed);
  EXPECT_TRUE(messages.empty());
  // Stored over the row 01 01 11, whose IZNOS10 in the fixture's data is ">=0", as the next test
  // checks.
  EXPECT_EQ(row("01", "01", "11")->IZNOS10, ">0");
}

TEST_F(ControlRowForm, InsertsANewCombinationAndRefusesOneThatIsThere) {
  ASSERT_FALSE(row("01", "01", "12"));
  const std::size_t before = rows().size();
  auto f = open(Request::Insert);
  EXPECT_EQ(headings(*f), (QStringList{QStringLiteral("KONTROLA PODATAKA"), QStringLiteral("Upis nove kontrole")}));
  choose(*f, "VOB", "01");
  choose(*f, "VOI", "01");
  choose(*f, "OO", "12");
  // Every range field is first set to ">=0". IZNOS11 is then changed to "= 0", and the stored row
  // shows both.
  for (const char* field : kRangeFields) choose(*f, field, ">=0");
  choose(*f, "IZNOS11", "= 0");
  QTest::mouseClick(f->okButton(), Qt::LeftButton);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(f->response(), Response::Completed);
  auto stored = row("01", "01", "12");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GODINA, ">=0");
  EXPECT_EQ(stored->IZNOS11, "= 0");
  EXPECT_EQ(rows().size(), before + 1);

  // A second insert with the existing key 01 01 11 gets the record layer's duplicate-key message.
  // The form stays open, and the existing row keeps its values.
  auto again = open(Request::Insert);
  choose(*again, "VOB", "01");
  choose(*again, "VOI", "01");
  choose(*again, "OO", "11");
  QTest::mouseClick(again->okButton(), Qt::LeftButton);
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Greška kod upisa VEZNATAB: Zapis s istim ključem već postoji: VEZ:KeyVOB_VOI"});
  EXPECT_TRUE(again->isVisible());
  EXPECT_EQ(rows().size(), before + 1);
  EXPECT_EQ(row("01", "01", "11")->IZNOS10, ">=0");
}

TEST_F(ControlRowForm, DeleteAsksFirstAndAMissingRowIsReported) {
  GLO.VO = "01", GLO.VrsUpl = "01", GLO.OsnovObr = "11";
  answer = false;
  auto f = open(Request::Delete);
  QTest::mouseClick(f->okButton(), Qt::LeftButton);
  // The delete question is asked once. Answering no gives Cancelled, and the row stays.
  EXPECT_EQ(questions, std::vector<std::string>{kDeleteQuestion});
  EXPECT_EQ(f->response(), Response::Cancelled);
  EXPECT_TRUE(row("01", "01", "11"));

  answer = true;
  f = open(Request::Delete);
  QTest::mouseClick(f->okButton(), Qt::LeftButton);
  EXPECT_EQ(f->response(), Response::Completed);
  EXPECT_FALSE(row("01", "01", "11"));

  // Gone now: a delete has nothing to open, a change opens to add it again.
  EXPECT_FALSE(open(Request::Delete));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Greška kod čitanja VEZNATAB: Zapis nije pronađen"});
  auto add = open(Request::Change);
  EXPECT_EQ(headings(*add).last(), QStringLiteral("Upis nove kontrole"));
  EXPECT_EQ(combo(*add, "OO")->currentText().left(2), QStringLiteral("11"));
}

// The caption names the file whatever the request; what the form is for
// is the line under its heading.
TEST_F(ControlRowForm, TheCaptionNamesTheFileAndTheLineUnderTheHeadingTheRequest) {
  GLO.VO = "01", GLO.VrsUpl = "01", GLO.OsnovObr = "11";
  const std::pair<Request, const char*> cases[] = {
      {Request::Insert, "Upis nove kontrole"}, {Request::Change, "Promjena kontrole"}, {Request::Delete, nullptr}};
  // The caption is the same English text for every request. Delete has no line under the heading.
  for (auto [request, line] : cases) {
    SCOPED_TRACE(static_cast<int>(request));
    auto f = open(request);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Update the VEZNATAB File"));
    QStringList want{QStringLiteral("KONTROLA PODATAKA")};
    if (line) want << QString::fromUtf8(line);
    EXPECT_EQ(headings(*f), want);
  }
}

// The control tree as the frame opens it: Promijeni on a basis opens the
// form on that row as another child of the frame, on an obligor kind
// nothing. While the form is open only the tree waits; a stored change
// reloads the tree with the cursor back on its item.
TEST_F(ControlRowForm, TheTreeOpensTheFormOnALevelThreeItemOnly) {
  MainFrame frame(*store);
  registerAndShow(frame);
  QMdiSubWindow* sub = frame.startProcedure(QStringLiteral("Stablo"));
  ASSERT_NE(sub, nullptr);
  auto* tree = qobject_cast<Stablo*>(sub->widget());
  ASSERT_NE(tree, nullptr);

  tree->tree()->setCurrentItem(tree->tree()->topLevelItem(0));
  QTest::mouseClick(tree->button(QStringLiteral("&Promijeni")), Qt::LeftButton);
  // The top-level item is an obligor kind: Promijeni opens nothing, and the frame keeps only the
  // tree.
  EXPECT_EQ(children(frame).size(), 1);

  // A grandchild of the first item is a level-three item, one basis row.
  tree->tree()->setCurrentItem(tree->tree()->topLevelItem(0)->child(0)->child(0));
  QTest::mouseClick(tree->button(QStringLiteral("&Promijeni")), Qt::LeftButton);
  ASSERT_EQ(children(frame).size(), 2);
  QMdiSubWindow* formSub = active(frame);
  auto* f = qobject_cast<RecordForm*>(formSub->widget());
  ASSERT_NE(f, nullptr);
  // The form is not modal. The tree's subwindow is disabled while the form's subwindow stays
  // enabled.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(sub->isEnabled());
  EXPECT_TRUE(formSub->isEnabled());
  EXPECT_EQ(combo(*f, "VOB")->currentText().left(2), QStringLiteral("01"));
  EXPECT_EQ(combo(*f, "OO")->currentText().left(2), QStringLiteral("11"));
  EXPECT_EQ(combo(*f, "IZNOS7")->currentText(), QStringLiteral(">0"));

  choose(*f, "IZNOS10", ">0");
  QTest::mouseClick(f->okButton(), Qt::LeftButton);
  EXPECT_EQ(row("01", "01", "11")->IZNOS10, ">0");
  EXPECT_TRUE(sub->isEnabled());
  EXPECT_EQ(active(frame), sub);
  // The closed form is removed only when the deferred deletes are sent, which leaves the tree as
  // the frame's only child.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(children(frame).size(), 1);
  // After the reload, the current item is the edited row again.
  EXPECT_EQ(tree->tree()->currentItem()->text(0).toStdString(), "11 11 - Radni odnos kod pravne osobe");
  // Zatvori closes the frame's child, not only the tree inside it.
  QTest::mouseClick(tree->button(QStringLiteral("&Dodaj")), Qt::LeftButton);
  ASSERT_EQ(children(frame).size(), 2);
  activeWindow<RecordForm>(frame)->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(children(frame).size(), 1);
  EXPECT_TRUE(sub->isEnabled());

  test::PreviewCapture printed;
  // Ispiši on the tree gives one print job titled "KONTROLNA TABLICA" and writes TEXTSIF.TXT into
  // the store's directory.
  QTest::mouseClick(tree->button(QString::fromUtf8("&Ispiši")), Qt::LeftButton);
  ASSERT_EQ(printed.jobs.size(), 1u);
  EXPECT_EQ(printed.listing().head.title, "KONTROLNA TABLICA");
  EXPECT_TRUE(std::filesystem::exists(dir.file("TEXTSIF.TXT")));
  QTest::mouseClick(tree->button(QStringLiteral("&Zatvori")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // After Zatvori and the deferred deletes, the frame has no children left.
  EXPECT_TRUE(children(frame).isEmpty());
}

}  // namespace kdm::ui
