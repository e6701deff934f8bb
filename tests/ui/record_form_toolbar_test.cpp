// The frame's toolbar on a record form: "Prethodna vrijednost" puts back
// the focused field as the form opened or last saved it, help asks for the
// window's own topic, and the row buttons reach the list inside the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/record_layer.h"
#include "temp_dir.h"
#include "ui/record_form.h"

namespace kdm::ui {
namespace {

// Fixture shared by the tests below. Each call to open builds a new form over the empty store, and
// help topics collect in topics across those calls until a test clears them.
struct FormToolbar : ::testing::Test {
  test::EmptyStore s;
  std::unique_ptr<RecordForm> form;
  std::vector<QString> topics;

  // A form over TBVRSOBV with three fields: a read-only code, a free-text SKROPIS and a DA/NE
  // radio pair for MBG. stayOpen is set, and a test goes on using the form after OK.
  static FormDecl decl() {
    FormDecl d;
    d.title = QStringLiteral("Vrsta obveznika");
    d.label = "TBVRSOBV";
    d.stayOpen = true;
    FormField code{QStringLiteral("Šifra"), "SIFRA", "s2"};
    code.readOnly = true;
    FormField mbg{QStringLiteral("MB &građana"), "MBG", "s2"};
    mbg.kind = FieldKind::Radio;
    mbg.choices = {{QStringLiteral("DA"), "DA"}, {QStringLiteral("NE"), "NE"}};
    d.fields = {code, {QStringLiteral("S&kraćeni opis"), "SKROPIS", "s80"}, mbg};
    return d;
  }
  // Opens on the record 01, Staro, DA, which are the values Ditto puts back. onSave always
  // succeeds. A second call replaces form, which drops the one before it.
  void open(FormDecl d, Request request) {
    Record r(*findLabel("TBVRSOBV"));
    r.setText(r.index("SIFRA"), "01");
    r.setText(r.index("SKROPIS"), "Staro");
    r.setText(r.index("MBG"), "DA");
    form = std::make_unique<RecordForm>(*s.store, std::move(d), request, r);
    form->onSave = [](Record&, Reporter&) { return true; };
    QObject::connect(form.get(), &RecordForm::helpRequested, [this](const QString& t) { topics.push_back(t); });
    form->show();
    QApplication::setActiveWindow(form.get());
  }
  // Returns whether the toolbar acted. The tests expect false when the button has nothing to do on
  // this form.
  bool press(ToolbarButton b) { return form->toolbarAction(b); }
  QLineEdit* text() { return qobject_cast<QLineEdit*>(form->fieldWidget("SKROPIS")); }
  // Selecting all first makes the typed keys replace the field's text instead of adding to it.
  void type(const char* t) {
    text()->setFocus();
    text()->selectAll();
    QTest::keyClicks(text(), t);
  }
  // Reads the form's record, not the widget, so it shows what the form has taken from the field.
  std::string stored(const char* field) { return form->record().text(form->record().index(field)); }
};

TEST_F(FormToolbar, DittoPutsBackTheFocusedFieldAsOpenedOrLastSaved) {
  open(decl(), Request::Change);
  type("Novo");
  EXPECT_TRUE(press(ToolbarButton::Ditto));
  EXPECT_EQ(text()->text(), "Staro");
  EXPECT_EQ(stored("SKROPIS"), "Staro");

  // The radio buttons come in their declared order, DA then NE.
  auto radios = form->fieldWidget("MBG")->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  radios[1]->click();
  radios[1]->setFocus();
  EXPECT_EQ(stored("MBG"), "NE");
  // Ditto on a focused radio button restores the whole field, so DA is checked again.
  EXPECT_TRUE(press(ToolbarButton::Ditto));
  EXPECT_EQ(stored("MBG"), "DA");
  EXPECT_TRUE(radios[0]->isChecked());

  // Once saved, the saved value is the previous one.
  type("Spremljeno");
  // OK saves and completes the request, yet the form stays in use for the next steps.
  form->okButton()->click();
  ASSERT_EQ(form->response(), Response::Completed);
  type("Opet");
  EXPECT_TRUE(press(ToolbarButton::Ditto));
  EXPECT_EQ(text()->text(), "Spremljeno");

  // A field that is not typed into has none.
  form->fieldWidget("SIFRA")->setFocus();
  // SIFRA is read-only, so Ditto has nothing to put back.
  EXPECT_FALSE(press(ToolbarButton::Ditto));
}

TEST_F(FormToolbar, AFormToViewOrDeleteHasNoPreviousValue) {
  // Each pass reopens the form on the same record, so the text still shows Staro after Ditto does
  // nothing.
  for (Request request : {Request::View, Request::Delete}) {
    SCOPED_TRACE(static_cast<int>(request));
    open(decl(), request);
    EXPECT_FALSE(press(ToolbarButton::Ditto));
    EXPECT_EQ(text()->text(), "Staro");
  }
}

TEST_F(FormToolbar, HelpAsksForTheWindowsTopicAndItsButtonForTheButtons) {
  FormDecl d = decl();
  d.helpTopic = QStringLiteral("Upute za obradu");
  d.windowHelpTopic = QStringLiteral("Uputa za dostavu podataka u Valta");
  open(d, Request::Change);
  // The toolbar's Help sends windowHelpTopic and the form's help button sends helpTopic, so topics
  // holds them in that order.
  EXPECT_TRUE(press(ToolbarButton::Help));
  form->helpButton()->click();
  EXPECT_EQ(topics, (std::vector<QString>{QStringLiteral("Uputa za dostavu podataka u Valta"),
                                          QStringLiteral("Upute za obradu")}));
  // Without a topic of its own the window's is its button's; with none, none.
  d = decl();
  d.helpTopic = QStringLiteral("~T3.0");
  open(d, Request::Change);
  topics.clear();
  EXPECT_TRUE(press(ToolbarButton::Help));
  EXPECT_EQ(topics, std::vector<QString>{QStringLiteral("~T3.0")});
  // With no topic set at all, Help reports false.
  open(decl(), Request::Change);
  EXPECT_FALSE(press(ToolbarButton::Help));
}

TEST_F(FormToolbar, RowButtonsReachTheListInTheForm) {
  {
    RecordFile f(*s.store, "TBVRSOBV");
    ASSERT_FALSE(f.open());
    for (const char* code : {"01", "02", "03"}) {
      Record r = f.blank();
      r.setText(r.index("SIFRA"), code);
      r.setText(r.index("SKROPIS"), std::string("Vrsta ") + code);
      ASSERT_FALSE(f.insert(r));
    }
  }
  FormDecl d = decl();
  FormList rows;
  rows.list.title = QStringLiteral("Vrste");
  rows.list.label = "TBVRSOBV";
  rows.list.tabs = {{QString(), "KEYSIFRA", QString(), ""}};
  rows.list.columns = {{QStringLiteral("Šifra"), "SIFRA", "s2"}};
  rows.list.buttons = {{ListAction::Add, QStringLiteral("&Dodaj"), QString()}};
  // An empty bounds callback. The list still reaches all three rows, since Last lands on row 2.
  rows.bounds = [](const Record&, Record&) {};
  d.lists = {rows};
  open(d, Request::Change);
  std::vector<ListAction> asked;
  // Insert reaches the list as its Add action, which matches the list's one declared button.
  form->list(0)->onAction = [&](ListWindow&, ListAction a, const Record*) { asked.push_back(a); };
  EXPECT_TRUE(press(ToolbarButton::Last));
  EXPECT_EQ(form->list(0)->currentRow(), 2);
  EXPECT_TRUE(press(ToolbarButton::Up));
  EXPECT_EQ(form->list(0)->currentRow(), 1);
  EXPECT_TRUE(press(ToolbarButton::Insert));
  EXPECT_EQ(asked, std::vector<ListAction>{ListAction::Add});
  EXPECT_FALSE(press(ToolbarButton::Delete));  // the list has no Obriši
}

}  // namespace
}  // namespace kdm::ui
