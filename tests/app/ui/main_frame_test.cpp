/*
 * Exercises the main frame of the desktop program: its caption, menus and their hints, how toolbar
 * presses reach the current child, the splash, exiting, the Edit and Window items, windows that
 * wait for others, window positions kept in the INI file, and help topics, with short tests of the
 * about dialog, the help window and display detection at the end. EmptyToday fixes the date over
 * an empty store, and Frame builds and shows a MainFrame over that store. The helpers menuItem,
 * children, active, activeWindow and messages come from the InFrame fixture. A window must be
 * registered before its item is triggered, or the item opens its notice instead.
 */
#include "app/ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <vector>

#include "app/parameters.h"
#include "app/ui/about_dialog.h"
#include "app/ui/desktop.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/help_window.h"
#include "app/ui/not_available.h"
#include "app/ui/parameters_window.h"
#include "app/ui/splash.h"
#include "app/ui/windows.h"
#include "codetables/ui/codetable_windows.h"
#include "controls/ui/control_row_form.h"
#include "forms/ui/page_a_windows.h"
#include "forms/ui/page_b_windows.h"
#include "import/ui/import_windows.h"
#include "register/ui/employee_windows.h"
#include "register/ui/obligor_windows.h"
#include "submission/ui/check_windows.h"
#include "submission/ui/collective_windows.h"
#include "submission/ui/copy_windows.h"
#include "temp_dir.h"
#include "transfer/ui/transfer_windows.h"
#include "ui/list_window.h"
#include "ui/record_form.h"
#include "ui/window_reporter.h"

namespace kdm {
namespace {

// Builds a QString from a UTF-8 literal, so expected texts with Croatian letters compare exactly
// as written.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A child window that answers the toolbar by noting what it was asked.
class RecordingChild : public QWidget, public ToolbarTarget {
 public:
  // Each button the frame forwarded, in the order it arrived; a test compares this with the whole
  // toolbar sequence.
  std::vector<ToolbarButton> pressed;
  // Returned to the frame as the answer to a press; setting it false lets a test see a press that
  // was received but reported as not handled.
  bool handles = true;
  // When set, closeEvent ignores the close, so the child stays open and the frame's exit has to
  // stop.
  bool refuseClose = false;
  // Records the press before answering, so even an unhandled press shows up in pressed.
  bool toolbarAction(ToolbarButton b) override {
    pressed.push_back(b);
    return handles;
  }

 protected:
  // The event arrives accepted, so the window closes unless refuseClose makes it ignore the event.
  void closeEvent(QCloseEvent* e) override {
    if (refuseClose) e->ignore();
  }
};

// An empty data directory; today is fixed, as the take-over's item names 2004.
class EmptyToday : public testing::Test, public test::EmptyStore {
 protected:
  // The last argument 1 overwrites any KDM_TODAY already in the environment, so every test sees
  // 2005-06-15.
  void SetUp() override { setenv("KDM_TODAY", "2005-06-15", 1); }
  // Removed again so tests outside this fixture see the real date.
  void TearDown() override { unsetenv("KDM_TODAY"); }
};

// A bare frame: no window registered, so its items open their notices.
class Frame : public test::InFrame<EmptyToday> {
 protected:
  // The base SetUp runs first because it prepares store, which the frame is built on; the frame is
  // shown so that visibility and focus checks mean something.
  void SetUp() override {
    InFrame::SetUp();
    frame = std::make_unique<MainFrame>(*store);
    frame->show();
  }
};

// The caption is compared exactly, including the two blanks before "ver."; closing the frame also
// closes its parameters file.
TEST_F(Frame, OpensWithItsCaptionIconAndTheParametersFileOpen) {
  EXPECT_EQ(frame->windowTitle().toStdString(), "VALTA - OBRAZAC K-Dm  ver. 2005.1.0");
  EXPECT_FALSE(frame->windowIcon().isNull());
  EXPECT_TRUE(frame->parametersOpen());
  frame->close();
  EXPECT_FALSE(frame->parametersOpen());
}

// Every menu and item in order, with its hint; "-" is a separator.
TEST_F(Frame, MenuHoldsEveryItemWithItsHint) {
  // One expected menu item: its text and its status-bar hint.
  struct Item {
    const char* text;
    const char* hint;
  };
  // One top-level menu: its title, its own hint and its items in order.
  struct Menu {
    const char* title;
    const char* hint;
    std::vector<Item> items;
  };
  // Order matters, and titles and hints are compared character by character, trailing blanks
  // included.
  const std::vector<Menu> expected = {
      {"&Evidencije  ",
       "",
       {{"&1. Poslodavac i zaposlenici", ""},
        {"&2. Slanje podataka u VALTA", ""},
        {"-", ""},
        {"&3. Preuzimanje podataka", ""},
        {"-", ""},
        {"&3. Vrste obveznika", "Upis, promjena i brisanje vrste obveznika"},
        {"&4. Vrste obračuna/ispravka", "Upis, promjena i brisanje pojmova u šifarniku Vrste obračuna/ispravkaa"},
        {"&5. Osnov obračuna", ""},
        {"&6. Staž s uvećanim trajanjem", "Upis, promjena i brisanje oznaka s povečanim trajanjem  "},
        {"&7. Stope doprinosa", "Pregled, upis, ažiriranje i brisanje obračunskih stopa"},
        {"&8. Gradovi i općine", "Upis, promjena i brisanje podataka iz šifarnika općina i gradova u RH "},
        {"-", ""},
        {"&9. Vezne kontrole", ""},
        {"-", ""},
        {"&X. IZLAZ IZ PROGRAMA", "Exit this application"}}},
      {"&Servisi  ",
       "",
       {{"&1. Aplikacijski parametri", ""},
        {"&2. Pregled slanja u VALTA", ""},
        {"-", ""},
        {"&3. Kontrola ulazne datoteke", ""},
        {"&4. Pregled grešaka i upozorenja", ""},
        {"-", ""},
        {"&5. Formalna kontrola sloga za VALTA", ""},
        {"-", ""},
        {"&6. Export datoteka", ""},
        {"&7. Import datoteka", ""},
        {"&8. Preuzimanje podatka iz 2004", ""},
        {"-", ""},
        {"&9. Izbor i podešavanje pisača ...", "Setup printer"}}},
      {"&Edit  ",
       "",
       {{"Cu&t", "Remove item to Windows Clipboard"},
        {"&Copy", "Copy item to Windows Clipboard"},
        {"&Paste", "Paste contents of Windows Clipboard"}}},
      {"&Window  ",
       "Create and Arrange windows",
       {{"T&ile", "Make all open windows visible"},
        {"&Cascade", "Stack all open windows"},
        {"&Arrange Icons", "Align all window icons"}}},
      {"&Upute  ",
       "Windows Help",
       {{"&O programu", ""},
        {"&Sadržaj", "View the contents of the help file"},
        {"&Pretraživanje Uputa...", "Search for help on a subject"},
        {"&Kako koristiti Upute", "How to use Windows Help"}}},
  };
  // The menu bar's actions are the top-level menus, in the order they appear.
  const QList<QAction*> bar = frame->menuBar()->actions();
  // Asserting the count first keeps the index loop below from running past either list.
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
  for (std::size_t m = 0; m < expected.size(); ++m) {
    SCOPED_TRACE(expected[m].title);
    EXPECT_EQ(bar[m]->text(), q(expected[m].title));
    EXPECT_EQ(bar[m]->statusTip(), q(expected[m].hint));
    const QList<QAction*> items = bar[m]->menu()->actions();
    // An equal count also proves the menu holds no items beyond the expected ones.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const Item& e = expected[m].items[static_cast<std::size_t>(i)];
      SCOPED_TRACE(e.text);
      // The literal is wrapped in std::string because comparing two const char* would compare
      // addresses, not text.
      if (std::string(e.text) == "-") {
        EXPECT_TRUE(items[i]->isSeparator());
        continue;
      }
      EXPECT_EQ(items[i]->text(), q(e.text));
      EXPECT_EQ(items[i]->statusTip(), q(e.hint));
    }
  }
}

TEST_F(Frame, HighlightedItemShowsItsHintInTheStatusLine) {
  QAction* item = menuItem(q("&Evidencije  "), q("&3. Vrste obveznika"));
  ASSERT_NE(item, nullptr);
  // showStatusText sends the action's status tip to the frame, and the frame's status bar shows it
  // as its current message.
  item->showStatusText(frame.get());
  EXPECT_EQ(frame->statusBar()->currentMessage(), q("Upis, promjena i brisanje vrste obveznika"));
}

// With no window registered, this item opens a NotAvailableWindow; the test checks that every
// trigger opens a new child instead of reusing the old one.
TEST_F(Frame, AnItemOpensANewChildEveryTime) {
  QAction* item = menuItem(q("&Evidencije  "), q("&2. Slanje podataka u VALTA"));
  ASSERT_NE(item, nullptr);
  item->trigger();
  item->trigger();
  ASSERT_EQ(children().size(), 2);
  EXPECT_NE(children()[0], children()[1]);
  for (QMdiSubWindow* sub : children()) {
    auto* w = qobject_cast<NotAvailableWindow*>(sub->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), q("Slanje podataka u VALTA"));
    // Every label is scanned because the test does not rely on where the notice places its text.
    bool says = false;
    for (QLabel* l : w->findChildren<QLabel*>())
      says |= l->text() == q("Ova funkcija još nije dostupna u ovoj verziji programa.");
    EXPECT_TRUE(says);
  }
}

// The same list twice from the menu: two windows, each with its own
// buffers. A change stored through the form of the first reaches the
// second when it reads its file again; while the form is open only the
// first list waits.
TEST_F(Frame, TheSameListTwiceHasItsOwnBuffersAndSeesAChangeAfterReadingAgain) {
  {
    // Seeds one record before the frame opens any window; a false result from open and insert
    // means success here, and the inner scope closes the file again before the lists read it.
    RecordFile f(*store, "TBVRSOBV");
    ASSERT_FALSE(f.open());
    Record r = f.blank();
    r.setText(r.index("SIFRA"), "01");
    r.setText(r.index("SKROPIS"), "Staro");
    ASSERT_FALSE(f.insert(r));
  }
  // Replaces the notices with the real windows, so the item opens a ListWindow over TBVRSOBV.
  registerAllWindows(*frame);
  QAction* item = menuItem(q("&Evidencije  "), q("&3. Vrste obveznika"));
  item->trigger();
  // The newly opened child becomes active, so reading active() right after each trigger picks out
  // that child.
  QMdiSubWindow* firstChild = active();
  item->trigger();
  QMdiSubWindow* secondChild = active();
  auto* first = qobject_cast<ui::ListWindow*>(firstChild->widget());
  auto* second = qobject_cast<ui::ListWindow*>(secondChild->widget());
  ASSERT_TRUE(first && second);
  ASSERT_NE(first, second);
  // Separate models show that each list keeps its own copy of the rows.
  EXPECT_NE(first->model(), second->model());
  // Reads row 0, column 1 of a list; the text is trimmed so padding around the stored value does
  // not affect the comparison.
  auto shown = [](ui::ListWindow* l) { return l->model()->data(l->model()->index(0, 1)).toString().trimmed(); };
  EXPECT_EQ(shown(first), "Staro");
  EXPECT_EQ(shown(second), "Staro");

  // The first child is made current so that Change opens the form for its list and not for the
  // second.
  frame->area()->setActiveSubWindow(firstChild);
  first->button(ui::ListAction::Change)->click();
  auto* form = activeWindow<ui::RecordForm>();
  ASSERT_TRUE(form);
  // While its form is open, only the first child is disabled; the second list stays usable.
  EXPECT_FALSE(firstChild->isEnabled());
  EXPECT_TRUE(secondChild->isEnabled());
  auto* field = qobject_cast<QLineEdit*>(form->fieldWidget("SKROPIS"));
  field->setFocus();
  // Selecting everything first makes the typed text replace "Staro" instead of being added to it.
  field->selectAll();
  QTest::keyClicks(field, "Novo");
  // Return in the form stores the record and closes the form, which enables the first child again.
  QTest::keyClick(form, Qt::Key_Return);
  // Any message a check reported would be collected in messages, so an empty list means the save
  // went through.
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_TRUE(firstChild->isEnabled());
  EXPECT_EQ(shown(first), "Novo");
  // The second list still shows its old buffer; only refresh makes it read the file again and see
  // "Novo".
  EXPECT_EQ(shown(second), "Staro");
  second->refresh();
  EXPECT_EQ(shown(second), "Novo");
}

// The factory receives the frame itself; built counts the calls, so one trigger has to mean one
// call.
TEST_F(Frame, ARegisteredWindowOpensInPlaceOfTheNotice) {
  int built = 0;
  frame->registerWindow(QStringLiteral("BrowseFirme"), [&](MainFrame& f) {
    EXPECT_EQ(&f, frame.get());
    ++built;
    auto* w = new QWidget;
    w->setWindowTitle(QStringLiteral("Poslodavci"));
    return w;
  });
  // A factory returning null makes the item open nothing at all, not a notice.
  frame->registerWindow(QStringLiteral("BrowseStope"), [](MainFrame&) { return static_cast<QWidget*>(nullptr); });
  menuItem(q("&Evidencije  "), q("&1. Poslodavac i zaposlenici"))->trigger();
  menuItem(q("&Evidencije  "), q("&7. Stope doprinosa"))->trigger();
  EXPECT_EQ(built, 1);
  ASSERT_EQ(children().size(), 1);  // a factory that opens nothing leaves no child
  EXPECT_EQ(children()[0]->windowTitle(), QStringLiteral("Poslodavci"));
  // MainFrame::of finds, from a widget inside a child, the frame that holds it.
  EXPECT_EQ(MainFrame::of(children()[0]->widget()), frame.get());
}

// readParameters fails while no record exists; the item creates the record, with its default
// NAZIV, before opening the form on it.
TEST_F(Frame, ParametersItemCreatesTheRecordFirst) {
  APLPARAM apl;
  ASSERT_FALSE(readParameters(*store, apl));
  menuItem(q("&Servisi  "), q("&1. Aplikacijski parametri"))->trigger();
  ASSERT_TRUE(readParameters(*store, apl));
  EXPECT_EQ(apl.NAZIV, "Knjigovodstveni servis");
  EXPECT_EQ(children().size(), 1);
}

TEST_F(Frame, ToolbarButtonsReachTheCurrentChildOnly) {
  ASSERT_EQ(frame->findChildren<QToolBar*>().size(), 1);
  // With no child open, a press has no target and toolbarPressed reports it as not handled.
  EXPECT_FALSE(frame->toolbarPressed(ToolbarButton::Down));  // no child at all

  auto* target = new RecordingChild;
  // The factory hands back the same target, which the subwindow then owns.
  frame->registerWindow(QStringLiteral("BrowseOpcine"), [&](MainFrame&) { return target; });
  menuItem(q("&Evidencije  "), q("&8. Gradovi i općine"))->trigger();
  std::vector<ToolbarButton> all;
  // Triggering each action in the order of kToolbarButtons has to forward exactly that sequence to
  // the current child.
  for (const ToolbarButtonDef& def : kToolbarButtons) {
    frame->toolbarAction(def.button)->trigger();
    all.push_back(def.button);
  }
  EXPECT_EQ(target->pressed, all);

  // A child without toolbar actions becomes current: nothing reaches the target.
  menuItem(q("&Evidencije  "), q("&9. Vezne kontrole"))->trigger();
  EXPECT_FALSE(frame->toolbarPressed(ToolbarButton::Insert));
  EXPECT_EQ(target->pressed.size(), all.size());

  // With handles false, the press still reaches the target but the frame reports it as not
  // handled.
  target->handles = false;
  frame->area()->setActiveSubWindow(children()[0]);
  EXPECT_FALSE(frame->toolbarPressed(ToolbarButton::Select));
  EXPECT_EQ(target->pressed.back(), ToolbarButton::Select);
}

// The plain QWidget does not answer the Help button, so the frame falls back to the topic given at
// registration; for "~T5.0" the help window loads qrc:/help/t5_0.html.
TEST_F(Frame, HelpButtonShowsTheTopicOfAChildThatDoesNotAnswerIt) {
  frame->registerWindow(QStringLiteral("UpdateAPLPARAM"), [](MainFrame&) { return new QWidget; }, QStringLiteral("~T5.0"));
  frame->startProcedure(QStringLiteral("UpdateAPLPARAM"));
  ASSERT_TRUE(frame->toolbarPressed(ToolbarButton::Help));
  ASSERT_NE(frame->helpWindow(), nullptr);
  EXPECT_EQ(frame->helpWindow()->browser()->source().toString(), QStringLiteral("qrc:/help/t5_0.html"));
  EXPECT_TRUE(frame->helpWindow()->browser()->toPlainText().contains(q("Promjena aplikacijskih parametara")));
}

// All 13 tooltips are compared exactly, trailing blank included, and each button's accessible name
// has to equal its tooltip.
TEST_F(Frame, ToolbarButtonsAreNamedByTheirTooltips) {
  const char* tips[] = {"Skok na prvu stranicu", "Povratak na prethodnu stranicu", "Prethodni redak", "Traži podatak",
                        "Slijedeći redak ", "Skon na slijedeću stranicu", "Skok na kraj ispisa", "Select This Record",
                        "Upis novog podatka", "Promjena postojećih podataka", "Brisanje podatka",
                        "Prethodna vrijednost", "Upute za rad"};
  QToolBar* bar = frame->findChild<QToolBar*>();
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), 13);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(tips[i]);
    EXPECT_EQ(actions[i]->toolTip(), q(tips[i]));
    QWidget* button = bar->widgetForAction(actions[i]);
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), q(tips[i]));
  }
}

// The splash appears with a 5000 ms timer running, and the first menu choice closes it.
TEST_F(Frame, SplashClosesAtTheFirstMenuChoice) {
  ASSERT_NE(frame->splash(), nullptr);
  EXPECT_TRUE(frame->splash()->isVisible());
  EXPECT_EQ(frame->splash()->timer()->interval(), 5000);
  EXPECT_TRUE(frame->splash()->timer()->isActive());
  menuItem(q("&Window  "), q("&Cascade"))->trigger();
  // The splash is deleted later, so splash() returns null only after the posted deferred deletions
  // have been processed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frame->splash(), nullptr);
}

TEST_F(Frame, SplashClosesAtTheFirstToolbarButtonAndByItsTimer) {
  // A toolbar button closes the splash just as a menu choice does.
  frame->toolbarAction(ToolbarButton::Down)->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frame->splash(), nullptr);

  Splash alone;
  // A Splash on the stack must not delete itself on close, so WA_DeleteOnClose is turned off.
  alone.setAttribute(Qt::WA_DeleteOnClose, false);
  alone.show();
  // A 1 ms timer, with qWaitFor running the event loop for up to 2000 ms, shows that the timer
  // alone hides the splash.
  alone.timer()->start(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !alone.isVisible(); }, 2000));
}

// BrowseFirme is not registered and opens a notice; on the first exit the notice closes but the
// stubborn child refuses, so the frame stays open with one child and its parameters file open.
TEST_F(Frame, ExitClosesEveryChildAndTheFrameUnlessOneRefuses) {
  auto* stubborn = new RecordingChild;
  stubborn->refuseClose = true;
  frame->registerWindow(QStringLiteral("BrowseStope"), [&](MainFrame&) { return stubborn; });
  frame->startProcedure(QStringLiteral("BrowseFirme"));
  frame->startProcedure(QStringLiteral("BrowseStope"));
  QAction* exit = menuItem(q("&Evidencije  "), q("&X. IZLAZ IZ PROGRAMA"));
  exit->trigger();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(children().size(), 1);
  EXPECT_TRUE(frame->parametersOpen());

  stubborn->refuseClose = false;
  exit->trigger();
  // The closed subwindows are deleted later, so deferred deletions are processed before children()
  // is counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(children().isEmpty());
}

TEST_F(Frame, EditAndWindowItemsWorkOnTheChildren) {
  auto* field = new QLineEdit(QStringLiteral("Zagreb"));
  frame->registerWindow(QStringLiteral("BrowseOpcine"), [&](MainFrame&) { return field; });
  frame->startProcedure(QStringLiteral("BrowseOpcine"));
  field->setFocus();
  // Focus only takes hold in an active window, so the frame is made active and the test waits up
  // to 1000 ms for the field to get focus.
  QApplication::setActiveWindow(frame.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000));
  field->selectAll();
  // Cut moves the selected "Zagreb" to the clipboard and empties the field; each Paste then adds
  // it once, which gives the text twice.
  menuItem(q("&Edit  "), q("Cu&t"))->trigger();
  EXPECT_EQ(field->text(), QString());
  menuItem(q("&Edit  "), q("&Paste"))->trigger();
  menuItem(q("&Edit  "), q("&Paste"))->trigger();
  EXPECT_EQ(field->text(), QStringLiteral("ZagrebZagreb"));

  // Minimised children line up along the bottom of the area, left to right.
  QMdiSubWindow* a = frame->startProcedure(QStringLiteral("BrowseFirme"));
  QMdiSubWindow* b = frame->startProcedure(QStringLiteral("BrowseStope"));
  a->showMinimized();
  b->showMinimized();
  // Moving both icons off the bottom edge first shows that Arrange Icons really places them
  // itself.
  a->move(200, 10);
  b->move(300, 50);
  menuItem(q("&Window  "), q("&Arrange Icons"))->trigger();
  const int bottom = frame->area()->viewport()->height();
  // geometry().bottom() is top plus height minus one, so adding one gives the lower edge, which
  // has to meet the viewport's bottom.
  EXPECT_EQ(a->geometry().bottom() + 1, bottom);
  EXPECT_EQ(b->geometry().bottom() + 1, bottom);
  EXPECT_EQ(a->x(), 0);
  // The icons run left to right from x 0, so the second one starts where the first one ends.
  EXPECT_EQ(b->x(), a->width());
}

// A window that waits for two at once (a run's report, then the copy window
// opened as the report closed) is usable again only when both are closed;
// each closing runs its own follow-up.
TEST_F(Frame, AWindowWaitingForTwoIsUsableOnceBothClosed) {
  auto* caller = new QWidget;
  // The caller is placed directly in the area under the title "Caller", with an empty third
  // argument.
  QMdiSubWindow* callerSub = frame->addChildWindow(caller, QStringLiteral("Caller"), {});
  std::vector<std::string> closed;
  // Each dialog deletes itself on close; the QPointer copy turns null when that happens, which
  // lets the test check that copy was opened.
  auto dialog = [] {
    auto* d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
  };
  QDialog* report = dialog();
  QPointer<QDialog> copy;
  // Waiting::Caller disables the caller's subwindow until all of its secondary windows are closed;
  // the report's follow-up opens copy on the same caller, so the caller keeps waiting in between.
  ui::openSecondary(caller, report, QStringLiteral("Report"), ui::Waiting::Caller, [&] {
    closed.push_back("report");
    copy = dialog();
    ui::openSecondary(caller, copy, QStringLiteral("Copy"), ui::Waiting::Caller, [&] { closed.push_back("copy"); });
  });
  QDialog* other = dialog();
  ui::openSecondary(caller, other, QStringLiteral("Other"), ui::Waiting::Caller, [&] { closed.push_back("other"); });
  EXPECT_FALSE(callerSub->isEnabled());

  // The follow-up runs during reject, so right afterwards copy exists and only "report" has been
  // noted.
  report->reject();
  ASSERT_TRUE(copy);
  EXPECT_EQ(closed, std::vector<std::string>{"report"});
  other->reject();
  EXPECT_FALSE(callerSub->isEnabled());  // the copy window is still open
  copy->reject();
  // Once the last secondary window closes, the caller is enabled again and becomes the active
  // child.
  EXPECT_TRUE(callerSub->isEnabled());
  EXPECT_EQ(active(), callerSub);
  EXPECT_EQ(closed, (std::vector<std::string>{"report", "other", "copy"}));
}

// On close, each child's geometry is stored under its procedure's name in kd_2005.INI in the data
// directory, and the frame's size is stored under Main.
TEST_F(Frame, PositionsAreKeptInTheIniFilePerProcedure) {
  QMdiSubWindow* sub = frame->startProcedure(QStringLiteral("BrowseOpcine"));
  sub->setGeometry(30, 40, 500, 300);
  frame->move(20, 25);
  frame->resize(900, 650);
  frame->close();

  QSettings ini(QString::fromStdString(dir.file("kd_2005.INI")), QSettings::IniFormat);
  EXPECT_EQ(ini.value("BrowseOpcine/X").toInt(), 30);
  EXPECT_EQ(ini.value("BrowseOpcine/Y").toInt(), 40);
  EXPECT_EQ(ini.value("BrowseOpcine/Width").toInt(), 500);
  EXPECT_EQ(ini.value("BrowseOpcine/Height").toInt(), 300);
  EXPECT_EQ(ini.value("Main/Width").toInt(), 900);
  EXPECT_EQ(ini.value("Main/Height").toInt(), 650);

  // A new frame over the same store starts with the stored size and reopens BrowseOpcine at its
  // stored geometry.
  MainFrame again(*store);
  EXPECT_EQ(again.size(), QSize(900, 650));
  again.show();
  QMdiSubWindow* back = again.startProcedure(QStringLiteral("BrowseOpcine"));
  EXPECT_EQ(back->geometry(), QRect(30, 40, 500, 300));
  // A procedure never closed before opens where the area puts it.
  QMdiSubWindow* fresh = again.startProcedure(QStringLiteral("BrowseStope"));
  // BrowseStope has no stored entry, so the area gives it a size other than the one stored for
  // BrowseOpcine.
  EXPECT_NE(fresh->geometry().size(), QSize(500, 300));
}

// Every help topic that a window of the menu, a window they start, or one
// of their buttons names has a page of its own.
TEST_F(Frame, EveryTopicAWindowOrItsButtonNamesHasAPage) {
  // Collects pairs of who named a topic and the topic: each procedure, each window it opens, their
  // Help buttons, and the declarations of forms and lists reached from inside those windows; every
  // non-empty topic must have a page.
  registerAllWindows(*frame);
  std::vector<std::pair<std::string, QString>> named;  // who names it, the topic
  // A list names a topic only through a Help button among its buttons.
  auto list = [&](const std::string& who, const ui::ListDecl& d) {
    for (const ui::ListButton& b : d.buttons)
      if (b.action == ui::ListAction::Help) named.emplace_back(who + " " + d.title.toStdString(), d.helpTopic);
  };
  // A form names two topics: the one for its fields and the one for the window.
  auto form = [&](const std::string& who, const ui::FormDecl& d) {
    named.emplace_back(who + " " + d.title.toStdString(), d.helpTopic);
    named.emplace_back(who + " " + d.title.toStdString(), d.windowHelpTopic);
  };
  ASSERT_FALSE(frame->procedures().isEmpty());
  for (const QString& procedure : frame->procedures()) {
    const std::string who = procedure.toStdString();
    named.emplace_back(who, frame->helpTopicOf(procedure));
    QMdiSubWindow* sub = frame->startProcedure(procedure);
    // A factory that opens nothing gives a null subwindow, which is skipped.
    if (!sub) continue;
    // What the help buttons of the window ask for, and its own topic.
    auto asked = [&](QWidget* w, QAbstractButton* help) {
      const std::string where = who + " " + w->windowTitle().toStdString();
      auto noted = [&named, where](const QString& topic) { named.emplace_back(where, topic); };
      // c keeps the last connection made; a widget is either a list or a form, so at most one
      // connection exists, and it is cut after the click so that later clicks note nothing under
      // this name.
      QMetaObject::Connection c;
      if (auto* l = qobject_cast<ui::ListWindow*>(w)) c = QObject::connect(l, &ui::ListWindow::helpRequested, noted);
      if (auto* f = qobject_cast<ui::RecordForm*>(w)) c = QObject::connect(f, &ui::RecordForm::helpRequested, noted);
      if (help) help->click();
      QObject::disconnect(c);
    };
    for (auto* l : sub->findChildren<ui::ListWindow*>()) asked(l, l->button(ui::ListAction::Help));
    for (auto* f : sub->findChildren<ui::RecordForm*>()) {
      asked(f, f->helpButton());
      named.emplace_back(who + " " + f->windowTitle().toStdString(), f->windowHelpTopic());
    }
    sub->close();
  }
  // Default-constructed Globals and TBPOSLOD are only there for the builders that need them as
  // arguments.
  Globals GLO;
  TBPOSLOD pos;
  // Both requests are built because a declaration can differ between insert and change.
  for (ui::Request r : {ui::Request::Insert, ui::Request::Change}) {
    form("start", ui::updateTBVRSUPLDeclaration(r));
    form("start", ui::updateTBVRSOBVDeclaration(r));
    form("start", ui::updateTBOSNOBRDeclaration(r));
    form("start", ui::updateTBOZNSTADeclaration(r));
    form("start", ui::updateTBOPCINEDeclaration(r, GLO));
    form("start", ui::updateTBSTOPEDeclaration(r, *store));
    form("start", ui::controlRowFormDeclaration(r));
    form("start", ui::updateNewZaposleniDeclaration(*store, GLO, pos, r));
    form("start", ui::updateGreskaDeclaration(r));
    form("start", ui::updateReviewDeclaration(true, r));
    form("start", ui::updateTBTMPDATDeclaration(r));
  }
  form("start", ui::browseZaposleniciDeclaration());
  form("start", ui::newCitObrazacADeclaration(*store, GLO));
  form("start", ui::updateArhivaTBOSIGURDeclaration(*store));
  form("start", ui::pregledValtaaDeclaration());
  form("start", ui::parametersFormDeclaration(GLO));
  for (ui::CopyKind k : {ui::CopyKind::AfterObligor, ui::CopyKind::AfterCollective, ui::CopyKind::Again})
    form("start", ui::copyWindowDeclaration(k, "F0015001.TXT"));
  for (const ui::ListDecl& d :
       {ui::browseFirmeDeclaration(), ui::browseObrazacBDeclaration(), ui::browseTBOBRAZACADeclaration(),
        ui::browseIzlazDeclaration(), ui::browseIzlazGreskeDeclaration(), ui::browseFileoviDeclaration(),
        ui::reviewDeclaration(true), ui::reviewDeclaration(false), ui::pregledGresakaDeclaration()})
    list("start", d);
  // Entries with an empty topic name nothing and are skipped.
  for (const auto& [who, topic] : named)
    if (!topic.isEmpty()) EXPECT_FALSE(helpPageOf(topic).isEmpty()) << who << ": " << topic.toStdString();
}

TEST(About, ShowsItsTextsAndClosesWithOk) {
  AboutDialog about;
  EXPECT_EQ(about.windowTitle(), q("O programu"));
  QStringList texts;
  for (QLabel* l : about.findChildren<QLabel*>())
    if (!l->text().isEmpty()) texts << l->text();
  EXPECT_EQ(texts, (QStringList{q("KDM_2005.EXE ver. 2005.1.0."), q("Priprema i dostava podataka o osiguranicima"),
                                q("i plaćenim doprinosima")}));
  QPushButton* ok = about.findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  about.show();
  // OK closes the dialog with the Accepted result.
  ok->click();
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(Help, EveryTopicHasAPageAndSearchFindsIt) {
  HelpWindow help;
  // Every listed topic has to open a page with some text in it.
  for (const QString& topic : helpTopics()) {
    SCOPED_TRACE(topic.toStdString());
    ASSERT_TRUE(help.showTopic(topic));
    EXPECT_FALSE(help.browser()->toPlainText().trimmed().isEmpty());
  }
  // The topic name ends with a blank, and it has to be matched with that blank.
  EXPECT_TRUE(help.showTopic(QStringLiteral("Upute za obradu ")));  // named with a trailing blank
  EXPECT_FALSE(help.showTopic(QStringLiteral("~T9.9")));
  // search lists the titles of the pages that hold the text; the notice's wording is on no page.
  EXPECT_TRUE(help.search(QStringLiteral("nije dostupna")).isEmpty());
  const QStringList found = help.search(QStringLiteral("1111111111111"));
  EXPECT_TRUE(found.contains(q("Aplikacijski parametri i stranica B")));
  EXPECT_TRUE(found.contains(q("Sadržaj")));
}

TEST(Desktop, WithoutADisplayItSaysSoInOneLine) {
  // The three variables are copied into keep before they are unset, because a pointer from getenv
  // need not stay valid after unsetenv.
  const char* saved[] = {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
  std::string keep[3];
  for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string why;
  EXPECT_FALSE(displayAvailable(why));
  EXPECT_NE(why.find("kdm --help"), std::string::npos);
  // The reason is one line and points to "kdm --help".
  EXPECT_EQ(why.find('\n'), std::string::npos);

  // A display no server answers on is no display either, also when the
  // platform is named; the desktop says so and opens nothing.
  setenv("DISPLAY", ":987", 1);
  for (const char* platform : {"", "xcb"}) {
    SCOPED_TRACE(platform);
    // The first pass leaves QT_QPA_PLATFORM unset; the second names xcb, and both have to fail the
    // same way.
    if (*platform) setenv("QT_QPA_PLATFORM", platform, 1);
    why.clear();
    ASSERT_FALSE(displayAvailable(why));
    EXPECT_NE(why.find(":987"), std::string::npos) << why;
    EXPECT_NE(why.find("kdm --help"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
  }
  test::TempDir dir;
  char name[] = "kdm";
  char* argv[] = {name, nullptr};
  testing::internal::CaptureStderr();
  // Without a display, runDesktop returns 1 and writes the reason to stderr, opening no window.
  EXPECT_EQ(runDesktop(dir.path(), 1, argv), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("kdm --help"), std::string::npos) << said;
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");

  const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  // Only the variables that were set before are restored, after which the display is found again.
  for (int i = 0; i < 3; ++i)
    if (saved[i]) setenv(names[i], keep[i].c_str(), 1);
  EXPECT_TRUE(displayAvailable(why));
}

}  // namespace
}  // namespace kdm
