// The register's windows inside the frame: a window started from another
// opens as a child of the frame, only its caller waits for it, its place is
// kept by its own name, and its "Upute" and the toolbar reach it.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "app/ui/frame_fixture.h"
#include "controls/ui/stablo.h"
#include "register/employee.h"
#include "register/obligor.h"
#include "register/register_fixture.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

using namespace test;

class RegisterInFrame : public InFrame<RegisterStore> {
 protected:
  void SetUp() override {
    InFrame::SetUp();
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open());
    primeNewObligor(pos.rec);
    pos.rec.REDBROJ = 1;
    pos.rec.NAZIV = "Tvrtka 1";
    pos.rec.VRSTOBVEZNIKA = "01";
    pos.rec.MB01 = kMb1;
    ASSERT_FALSE(pos.insert());
    openFrame();
  }

  ListWindow* openObligors() {
    menuItem("&1. Poslodavac i zaposlenici")->trigger();
    return activeWindow<ListWindow>();
  }
  QString helpShown() {
    return frame->helpWindow() ? frame->helpWindow()->browser()->source().toString() : QString();
  }
  static QLineEdit* edit(RecordForm& f, const char* field) { return qobject_cast<QLineEdit*>(f.fieldWidget(field)); }
  static void type(RecordForm& f, const char* field, const char* text) {
    QLineEdit* e = edit(f, field);
    e->setFocus();
    e->selectAll();
    for (QChar c : QString::fromUtf8(text))
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
};

// The obligor form started from the list: a child of the frame, nothing
// modal; the list waits, while the menu opens a second list of its own and
// the toolbar works on it. Spremi closes the form, and the list that
// waited is usable again and shows the new obligor; the other list sees it
// once it reads its file again.
TEST_F(RegisterInFrame, AWindowStartedFromAListBlocksOnlyThatList) {
  ListWindow* list = openObligors();
  ASSERT_TRUE(list);
  QMdiSubWindow* listChild = active();
  list->button(ListAction::Add)->click();
  ASSERT_EQ(children().size(), 2);
  QMdiSubWindow* formChild = active();
  auto* form = activeWindow<RecordForm>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), "Poslodavac i zaposlenici");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(listChild->isEnabled());
  EXPECT_TRUE(formChild->isEnabled());

  ListWindow* second = openObligors();
  ASSERT_TRUE(second);
  EXPECT_NE(second, list);
  EXPECT_TRUE(active()->isEnabled());
  EXPECT_TRUE(frame->toolbarPressed(ToolbarButton::Last));
  // The waiting list cannot become the active child the toolbar acts on.
  frame->area()->setActiveSubWindow(listChild);
  EXPECT_NE(active(), listChild);

  frame->area()->setActiveSubWindow(formChild);
  Record r = form->record();
  r.setText(r.index("VRSTOBVEZNIKA"), "17");
  form->setRecord(r);
  type(*form, "REDBROJ", "7");
  type(*form, "NAZIV", "Obrt Šimić");
  type(*form, "ADRESA", "Ilica 1, Zagreb");
  type(*form, "KONTAKT", "Ana");
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  flush();
  EXPECT_EQ(children().size(), 2);
  EXPECT_TRUE(listChild->isEnabled());
  EXPECT_EQ(active(), listChild);
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(list->current()->integer(list->current()->index("REDBROJ")), 7);
  EXPECT_EQ(second->model()->rowCount(), 1);
  second->refresh();
  EXPECT_EQ(second->model()->rowCount(), 2);
}

TEST_F(RegisterInFrame, TheWindowsTheyStartKeepTheirPlaceByTheirOwnNames) {
  ListWindow* list = openObligors();
  list->button(ListAction::Change)->click();
  QMdiSubWindow* formChild = active();
  ASSERT_TRUE(qobject_cast<RecordForm*>(formChild->widget()));
  formChild->setGeometry(30, 20, 700, 500);
  QTest::keyClick(formChild->widget(), Qt::Key_Escape);
  flush();
  ASSERT_EQ(children().size(), 1);
  QSettings ini(QString::fromStdString(dir.file("kd_2005.INI")), QSettings::IniFormat);
  EXPECT_EQ(ini.value("BrowseZaposlenici/X").toInt(), 30);
  EXPECT_EQ(ini.value("BrowseZaposlenici/Width").toInt(), 700);

  list->button(ListAction::Change)->click();
  EXPECT_EQ(active()->geometry(), QRect(30, 20, 700, 500));
}

// "Upute" of the list, the obligor form, the row form and the earlier
// payment open their pages; the toolbar's help, "Prethodna vrijednost" and
// row buttons reach the form that is active. "Kontrola" opens the tree
// beside the row form, and closing the frame closes them all.
TEST_F(RegisterInFrame, UputeToolbarAndTheControlTreeOfTheRowForm) {
  {
    TBZAPOSL rad = mayRow(1, kMbg, "Horvat Ana");
    CollectingReporter rep;
    ASSERT_TRUE(saveEmployeeRow(GLO, *store, rad, true, 0, rep)) << testing::PrintToString(rep.messages);
    File<TBOSIGUR> osi(*store);
    ASSERT_FALSE(osi.open());
    osi.rec.JMBG = kMbg;
    osi.rec.PREZIME = "Horvat Ana";
    osi.rec.GODOBRA = 2005;
    osi.rec.OBRMJE = 4;
    osi.rec.IDENTIFIKATOR = "0010007";
    osi.rec.KONVEZA = "001000701";
    ASSERT_FALSE(osi.insert());
  }
  const QString obligorPage = QStringLiteral("qrc:/help/evidencija_obveznika.html");
  const QString rowPage = QStringLiteral("qrc:/help/osiguranici.html");
  ListWindow* list = openObligors();
  list->button(ListAction::Help)->click();
  EXPECT_EQ(helpShown(), obligorPage);

  list->button(ListAction::Change)->click();
  auto* obligor = activeWindow<RecordForm>();
  ASSERT_TRUE(obligor);
  frame->showHelp(QStringLiteral("~T1.0"));
  obligor->helpButton()->click();
  EXPECT_EQ(helpShown(), obligorPage);
  // The focused field's value as the form opened it comes back.
  type(*obligor, "NAZIV", "Drugo ime");
  EXPECT_TRUE(frame->toolbarPressed(ToolbarButton::Ditto));
  EXPECT_EQ(edit(*obligor, "NAZIV")->text(), "Tvrtka 1");
  EXPECT_EQ(obligor->record().text(obligor->record().index("NAZIV")), "Tvrtka 1");

  // Otvori of the toolbar goes to the rows of the form: the row form.
  obligor->list(0)->view()->setFocus();
  EXPECT_TRUE(frame->toolbarPressed(ToolbarButton::Change));
  auto* row = activeWindow<RecordForm>();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->windowTitle(), "Promjena podataka");
  EXPECT_FALSE(obligor->parentWidget()->isEnabled());
  frame->showHelp(QStringLiteral("~T1.0"));
  row->helpButton()->click();
  EXPECT_EQ(helpShown(), rowPage);
  frame->showHelp(QStringLiteral("~T1.0"));
  EXPECT_TRUE(frame->toolbarPressed(ToolbarButton::Help));
  EXPECT_EQ(helpShown(), rowPage);

  // An earlier payment, from the row form's second tab.
  row->findChild<QTabWidget*>()->setCurrentIndex(1);
  ASSERT_EQ(row->list(0)->model()->rowCount(), 1);
  row->list(0)->button(ListAction::Change)->click();
  auto* payment = activeWindow<RecordForm>();
  ASSERT_TRUE(payment);
  EXPECT_EQ(payment->windowTitle(), "Pregled podataka");
  EXPECT_FALSE(row->parentWidget()->isEnabled());
  frame->showHelp(QStringLiteral("~T1.0"));
  payment->helpButton()->click();
  EXPECT_EQ(helpShown(), rowPage);
  QTest::keyClick(payment, Qt::Key_Escape);
  flush();
  EXPECT_TRUE(row->parentWidget()->isEnabled());
  EXPECT_EQ(activeWindow<RecordForm>(), row);

  // The tree is a window of its own: the row form does not wait for it.
  const int before = static_cast<int>(children().size());
  row->ownButton(QStringLiteral("Kontrola"))->click();
  ASSERT_EQ(children().size(), before + 1);
  EXPECT_TRUE(activeWindow<Stablo>());
  EXPECT_TRUE(row->parentWidget()->isEnabled());
  frame->close();
  flush();
  EXPECT_TRUE(children().isEmpty());
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

}  // namespace kdm::ui
