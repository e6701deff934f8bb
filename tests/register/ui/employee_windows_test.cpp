#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "codetables/codetables.h"
#include "register/employee.h"
#include "register/obligor.h"
#include "register/register_fixture.h"
#include "register/ui/employee_windows.h"
#include "register/ui/obligor_windows.h"

namespace kdm::ui {

using namespace test;

// The obligor window with its employee rows, driven by keys and clicks,
// with messages and questions answered by the test.
class EmployeeWindows : public RegisterStore {
 protected:
  std::vector<std::string> messages;
  std::unique_ptr<RecordForm> obligor;

  void SetUp() override {
    RegisterStore::SetUp();
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
    WindowReporter::setQuestionHook([](QWidget*, const QString&) { return true; });
    for (int n : {1, 2}) {
      File<TBPOSLOD> pos(*store);
      ASSERT_FALSE(pos.open());
      primeNewObligor(pos.rec);
      pos.rec.REDBROJ = static_cast<std::int16_t>(n);
      pos.rec.NAZIV = "Tvrtka " + std::to_string(n);
      pos.rec.VRSTOBVEZNIKA = "01";
      pos.rec.MB01 = kMb1;
      ASSERT_FALSE(pos.insert());
    }
  }
  void TearDown() override {
    obligor.reset();
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    RegisterStore::TearDown();
  }

  // A member's May 2005 pay, stored.
  TBZAPOSL stored(int obligorNumber, const char* jmbg, const char* name) {
    TBZAPOSL rad = mayRow(obligorNumber, jmbg, name);
    CollectingReporter rep;
    EXPECT_TRUE(saveEmployeeRow(GLO, *store, rad, true, 0, rep)) << testing::PrintToString(rep.messages);
    return rad;
  }

  ListWindow& rows() { return *obligor->list(0); }
  void openObligor(int number) {
    GLO.ZahtjevPoslodavca = 0;
    GLO.Firma = static_cast<std::int16_t>(number);
    obligor.reset(openBrowseZaposlenici(*store, GLO, out));
    ASSERT_TRUE(obligor);
    obligor->setAttribute(Qt::WA_DeleteOnClose, false);
    obligor->show();
    QApplication::setActiveWindow(obligor.get());
  }
  // The row form a button of the list opened.
  RecordForm* rowForm() {
    auto forms = obligor->findChildren<RecordForm*>(Qt::FindDirectChildrenOnly);
    if (forms.empty()) return nullptr;
    QApplication::setActiveWindow(forms.back());
    return forms.back();
  }
  static QLineEdit* edit(RecordForm& f, const char* field) { return qobject_cast<QLineEdit*>(f.fieldWidget(field)); }
  static void type(RecordForm& f, const char* field, const char* text) {
    QLineEdit* e = edit(f, field);
    e->setFocus();
    e->selectAll();
    for (QChar c : QString::fromUtf8(text)) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  static QComboBox* combo(RecordForm& f, const char* field) {
    return qobject_cast<QComboBox*>(f.fieldWidget(field));
  }
  // Types over the code in a code drop list, key by key.
  static void typeCode(RecordForm& f, const char* field, const char* typed) {
    QComboBox* c = combo(f, field);
    ASSERT_TRUE(c && c->isEditable()) << field;
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c, typed);
  }
  static QString shown(RecordForm& f, const char* field) { return edit(f, field)->text().trimmed(); }
};

// A new row typed as a user would: the drop lists, the membership, the
// period and the amounts; entering the contributions fills them from the
// rates, Spremi stores the row and the list shows it.
TEST_F(EmployeeWindows, ANewRowWithItsContributionsCalculated) {
  openObligor(1);
  EXPECT_EQ(rows().model()->rowCount(), 0);
  rows().button(ListAction::Add)->click();
  RecordForm* f = rowForm();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Dodavanje podataka");
  EXPECT_EQ(GLO.Kopiranje, 0);
  EXPECT_EQ(shown(*f, "REDBROJ"), "001");
  EXPECT_EQ(f->description("REDBROJ"), "Tvrtka 1");
  type(*f, "JMBG", kMbg);
  type(*f, "PREZIME", "Horvat Ana");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(f->description("JMBG"), "01.01.1990");
  // The municipality by its code, the drop list follows.
  QLineEdit* code = nullptr;
  for (auto* e : f->findChildren<QLineEdit*>())
    if (e->accessibleName() == QString::fromUtf8("Šifra općine/grada")) code = e;
  ASSERT_TRUE(code);
  code->setFocus();
  QTest::keyClicks(code, "1333");
  f->findChildren<QRadioButton*>()[0]->click();  // "D"
  typeCode(*f, "VRSTAUPLA", "01");
  typeCode(*f, "OSNOVA1", "11");
  EXPECT_FALSE(combo(*f, "OPCINA")->currentText().isEmpty());
  // The typed code stays in its field, its short description beside it.
  EXPECT_EQ(combo(*f, "VRSTAUPLA")->currentText(), "01");
  EXPECT_EQ(f->description("VRSTAUPLA").toStdString(), codeShortDescription(*store, "TBVRSUPL", "01"));
  EXPECT_FALSE(f->description("VRSTAUPLA").isEmpty());
  type(*f, "GODOBRA", "2005");
  type(*f, "MJEOBRA", "5");
  type(*f, "ODDANA", "1");
  type(*f, "DODANA", "31");
  type(*f, "IZNOS7", "10000");
  type(*f, "IZNOS8", "10000,00");
  edit(*f, "IZNOS9")->setFocus();
  EXPECT_EQ(shown(*f, "IZNOS9"), "1.500,00");
  EXPECT_EQ(shown(*f, "IZNOS10"), "500,00");
  type(*f, "IZNOS11", "7000");
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_EQ(f->response(), Response::Completed);
  auto all = this->all<TBZAPOSL>("KEYOSOBA");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].OPCINA, "1333");
  EXPECT_EQ(all[0].VRSTAUPLA, "01");
  EXPECT_EQ(all[0].OSNOVA1, "11");
  EXPECT_EQ(all[0].IZNOS9.toString(), "1500.00");
  EXPECT_EQ(all[0].PRVISTUP1.toString(), "15.00");
  EXPECT_EQ(rows().model()->rowCount(), 1);
}

// A code typed into a code drop list completes from the list's codes:
// Enter takes the completion and leaves the form open, Tab takes it and
// moves on. A code the list does not hold stays as typed, with no
// description, for the form's checks.
TEST_F(EmployeeWindows, TypedCodesCompleteFromTheListAndUnknownOnesStayAsTyped) {
  stored(1, kMbg, "Horvat Ana");
  openObligor(1);
  rows().button(ListAction::Change)->click();
  RecordForm* f = rowForm();
  ASSERT_TRUE(f);
  const Record& r = f->record();

  typeCode(*f, "OSNOVA1", "77");
  QTest::keyClick(combo(*f, "OSNOVA1"), Qt::Key_Tab);
  EXPECT_EQ(combo(*f, "OSNOVA1")->currentText(), "77");
  EXPECT_EQ(r.text(r.index("OSNOVA1")), "77");
  EXPECT_EQ(f->description("OSNOVA1"), "");

  typeCode(*f, "OSNOVA1", "1");
  EXPECT_EQ(combo(*f, "OSNOVA1")->currentText(), "11");
  QTest::keyClick(combo(*f, "OSNOVA1"), Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), combo(*f, "OSNOVA1"));
  EXPECT_EQ(r.text(r.index("OSNOVA1")), "11");
  EXPECT_EQ(f->description("OSNOVA1").toStdString(), codeShortDescription(*store, "TBOSNOBR", "11"));

  typeCode(*f, "VRSTAUPLA", "8");
  EXPECT_EQ(combo(*f, "VRSTAUPLA")->currentText(), "88");
  QTest::keyClick(combo(*f, "VRSTAUPLA"), Qt::Key_Return);
  EXPECT_EQ(f->response(), Response::None);
  EXPECT_EQ(combo(*f, "VRSTAUPLA")->currentText(), "88");
  QTest::keyClick(combo(*f, "VRSTAUPLA"), Qt::Key_Return);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_EQ(f->response(), Response::Completed);
  auto saved = this->all<TBZAPOSL>("KEYOSOBA");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].VRSTAUPLA, "88");
  EXPECT_EQ(saved[0].OSNOVA1, "11");
}

// A non-member's pillar-II amount is refused as the field is left and
// again on Spremi; an amount typed by hand survives entering the fields.
TEST_F(EmployeeWindows, ANonMembersPillar2IsRefusedAndTypedAmountsStay) {
  stored(1, kMbg, "Horvat Ana");
  openObligor(1);
  rows().button(ListAction::Change)->click();
  RecordForm* f = rowForm();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Promjena podataka");
  f->findChildren<QRadioButton*>()[1]->click();  // "N"
  type(*f, "IZNOS9", "1234,56");
  edit(*f, "IZNOS10")->setFocus();
  EXPECT_EQ(shown(*f, "IZNOS9"), "1.234,56");
  EXPECT_EQ(shown(*f, "IZNOS10"), "0,00");  // a non-member's rates
  type(*f, "IZNOS10", "500");
  QTest::keyClick(edit(*f, "IZNOS10"), Qt::Key_Tab);
  const std::string refused = "Greška. Osiguranik nije član OMF. Nema doprinosa za II. stup";
  EXPECT_EQ(messages, std::vector<std::string>{refused});
  EXPECT_EQ(QApplication::focusWidget(), f->fieldWidget("IZNOS10"));
  messages.clear();
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_EQ(messages, std::vector<std::string>{refused});
  EXPECT_EQ(f->response(), Response::None);
  EXPECT_EQ(this->all<TBZAPOSL>("KEYOSOBA")[0].CLANDN, "D");
}

// Kopiraj takes the highlighted row's name, municipality and service code
// into a new row; Obriši deletes after the question; the name tab lists
// this obligor's rows only and finds by name.
TEST_F(EmployeeWindows, CopyDeleteAndTheNameOrder) {
  stored(1, kMbg, "Horvat Ana");
  stored(1, kMbg2, "Babić Ivo");
  stored(2, kMbg, "Zorić Eva");
  openObligor(1);
  ASSERT_EQ(rows().model()->rowCount(), 2);
  rows().tabBar()->setCurrentIndex(1);
  ASSERT_EQ(rows().model()->rowCount(), 2);
  EXPECT_EQ(rows().model()->data(rows().model()->index(0, 1)).toString(), QString::fromUtf8("Babić Ivo"));
  rows().locate(QStringLiteral("Hor"));
  EXPECT_EQ(rows().currentRow(), 1);

  rows().button(ListAction::Copy)->click();
  RecordForm* f = rowForm();
  ASSERT_TRUE(f);
  EXPECT_EQ(GLO.Kopiranje, 1);
  const Record& copy = f->record();
  EXPECT_EQ(copy.text(copy.index("PREZIME")), "Horvat Ana");
  EXPECT_EQ(copy.text(copy.index("OPCINA")), "1333");
  EXPECT_EQ(copy.text(copy.index("OSNOVA3")), "1");
  EXPECT_EQ(copy.text(copy.index("JMBG")), "");
  EXPECT_EQ(copy.integer(copy.index("ODDANA")), 0);
  EXPECT_EQ(copy.integer(copy.index("REDBROJ")), 1);
  QTest::keyClick(f, Qt::Key_Escape);
  EXPECT_EQ(f->response(), Response::Cancelled);
  EXPECT_EQ(this->all<TBZAPOSL>("KEYOSOBA").size(), 3u);

  rows().button(ListAction::Remove)->click();
  f = rowForm();
  ASSERT_TRUE(f);
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_EQ(f->response(), Response::Completed);
  EXPECT_EQ(rows().model()->rowCount(), 1);
  auto left = this->all<TBZAPOSL>("KEYOSOBA");
  ASSERT_EQ(left.size(), 2u);
  for (const auto& r : left) EXPECT_NE(r.PREZIME, "Horvat Ana");
}

// RANIJE UPLATE lists the person's page-B rows; Otvori shows one, with
// the identifier's sequence part and the codes' descriptions, and saves
// nothing.
TEST_F(EmployeeWindows, EarlierPaymentsOpenTheRowView) {
  stored(1, kMbg, "Horvat Ana");
  for (const char* jmbg : {kMbg, kMbg2}) {
    File<TBOSIGUR> osi(*store);
    ASSERT_FALSE(osi.open());
    osi.rec.JMBG = jmbg;
    osi.rec.PREZIME = "Horvat Ana";
    osi.rec.OPCINA = "1333";
    osi.rec.OSNOVA1 = "11";
    osi.rec.GODOBRA = 2005;
    osi.rec.OBRMJE = 4;
    osi.rec.IDENTIFIKATOR = "0010007";
    osi.rec.VRSUPL = "01";
    osi.rec.KONVEZA = "001000701";
    osi.rec.IZNOS8 = dec("1234567.89");
    ASSERT_FALSE(osi.insert());
  }
  openObligor(1);
  rows().button(ListAction::Change)->click();
  RecordForm* f = rowForm();
  ASSERT_TRUE(f);
  f->findChild<QTabWidget*>()->setCurrentIndex(1);
  ListWindow* earlier = f->list(0);
  ASSERT_EQ(earlier->model()->rowCount(), 1);
  EXPECT_EQ(earlier->model()->data(earlier->model()->index(0, 7)).toString().trimmed(), "1.234.567,89");
  earlier->button(ListAction::Change)->click();
  auto views = f->findChildren<RecordForm*>();
  ASSERT_EQ(views.size(), 1u);
  RecordForm* view = views[0];
  QApplication::setActiveWindow(view);
  EXPECT_EQ(view->windowTitle(), "Pregled podataka");
  EXPECT_FALSE(view->okButton()->isVisible());
  EXPECT_EQ(shown(*view, "IDENTIFIKATOR"), "0007");
  EXPECT_EQ(GLO.IdNastavak, "0007");
  EXPECT_FALSE(view->description("OPCINA").isEmpty());
  EXPECT_FALSE(view->description("OSNOVA1").isEmpty());
  EXPECT_EQ(shown(*view, "IZNOS8"), "1.234.567,89");
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(view->response(), Response::Cancelled);
}

// Every field of the row form is named by its prompt for assistive
// technology; a drop list, which the platform names by its current text,
// has its prompt as its buddy label. Esc in the embedded list closes the
// obligor window rather than hiding the list.
TEST_F(EmployeeWindows, FieldsNamedByTheirPromptsAndEscClosesTheWindow) {
  openObligor(1);
  rows().button(ListAction::Add)->click();
  RecordForm* f = rowForm();
  ASSERT_TRUE(f);
  TBPOSLOD pos;
  for (const FormField& d : updateNewZaposleniDeclaration(*store, GLO, pos, Request::Insert).fields) {
    if (d.sameRow && d.prompt.isEmpty()) continue;
    QWidget* w = f->fieldWidget(d.field);
    ASSERT_TRUE(w) << d.field;
    const QString prompt = QString(d.prompt).remove('&');
    if (d.kind == FieldKind::DropList) {
      bool buddy = false;
      for (auto* label : f->findChildren<QLabel*>()) buddy = buddy || (label->buddy() == w && label->text() == d.prompt);
      EXPECT_TRUE(buddy) << d.field;
      // A code list's line edit, where the typing goes, carries the prompt too.
      if (QLineEdit* typed = qobject_cast<QComboBox*>(w)->lineEdit())
        EXPECT_EQ(QAccessible::queryAccessibleInterface(typed)->text(QAccessible::Name), prompt) << d.field;
    } else {
      EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), prompt) << d.field;
    }
  }
  QTest::keyClick(f, Qt::Key_Escape);
  rows().view()->setFocus();
  QTest::keyClick(rows().view(), Qt::Key_Escape);
  EXPECT_EQ(obligor->response(), Response::Cancelled);
  EXPECT_TRUE(rows().isVisibleTo(obligor.get()));
}

}  // namespace kdm::ui
