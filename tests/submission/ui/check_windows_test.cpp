// The formal-check window and its reviews driven as a user drives them: a
// file formed by the core and a damaged one checked from the window, the
// findings listed with the breakdown of the highlighted record, the file
// chosen by its typed path or through the dialog, a check stopped while it
// runs, and the row form over the stored result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <filesystem>

#include "app/ui/frame_fixture.h"
#include "forms/form_creation.h"
#include "platform/hash.h"
#include "platform/text.h"
#include "submission/check_fixture.h"
#include "submission/check_review.h"
#include "submission/ui/check_windows.h"
#include "ui/background_run.h"
#include "print/preview_capture.h"

namespace kdm::ui {
namespace {

using test::formOf;
using test::validMbg;

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class CheckWindows : public test::CheckStore {
 protected:
  std::vector<std::string> messages;
  std::unique_ptr<RecordForm> window;
  std::vector<std::string> statuses;

  void SetUp() override {
    test::CheckStore::SetUp();
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
  }
  void TearDown() override {
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    window.reset();
    // The reviews opened as windows of their own; one may own another window.
    std::vector<QPointer<ListWindow>> reviews;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* list = qobject_cast<ListWindow*>(w)) reviews.emplace_back(list);
    for (const QPointer<ListWindow>& w : reviews) delete w.data();
    test::CheckStore::TearDown();
  }

  // One obligor with two employee rows of May 2005, formed by the core as
  // the forming window does; the path of the obligor's copy of the file.
  std::string formedFile() {
    File<TBPOSLOD> pos(*store);
    pos.open();
    pos.rec.REDBROJ = 1;
    pos.rec.NAZIV = "Poduzeće Čačak d.o.o.";
    pos.rec.ADRESA = "Ilica 1, Zagreb";
    pos.rec.VRSTOBVEZNIKA = "01";
    pos.rec.MB01 = test::kValidMb;
    pos.rec.MB02 = "0000";
    pos.rec.JMBG = "0000000000000";
    EXPECT_FALSE(pos.add());
    for (int i = 0; i < 2; ++i) {
      File<TBZAPOSL> rad(*store);
      rad.open();
      TBOSIGUR p = test::person(10 + i);
      rad.rec.REDBROJ = 1;
      rad.rec.JMBG = p.JMBG;
      rad.rec.PREZIME = p.PREZIME;
      rad.rec.OPCINA = p.OPCINA;
      rad.rec.VRSTAUPLA = "01";
      rad.rec.CLANDN = "D";
      rad.rec.OSNOVA1 = "11";
      rad.rec.GODOBRA = 2005;
      rad.rec.MJEOBRA = 5;
      rad.rec.ODDANA = 1;
      rad.rec.DODANA = 31;
      rad.rec.IZNOS7 = p.IZNOS7;
      rad.rec.IZNOS8 = p.IZNOS8;
      rad.rec.IZNOS9 = p.IZNOS9;
      rad.rec.IZNOS10 = p.IZNOS10;
      rad.rec.IZNOS11 = p.IZNOS11;
      EXPECT_FALSE(rad.add());
    }
    Globals g;
    CollectingReporter rep;
    EXPECT_TRUE(openFormCreation(g, *store, rep));
    EXPECT_TRUE(chooseObligor(g, *store, 1, rep));
    g.VrsUpl = "01";
    g.ObrGodina = 2005;
    g.ObrMjesec = 5;
    g.DanOd = 1;
    g.DanDo = 31;
    EXPECT_TRUE(processObligor(g, *store, DeliveryMode::Single, rep)) << testing::PrintToString(rep.messages);
    return g.ImeDatoteke;
  }

  // A file of `persons` insured persons with a wrong MBG in the second
  // person's record and a line that is no record at all at the end.
  std::string damagedFile(int persons = 12) {
    std::vector<std::string> lines = fileOf({formOf(persons)});
    std::string& second = lines[3];
    const std::string mbg = validMbg(101);
    setField(second, "KD5MBGO", mbg.substr(0, 12) + static_cast<char>('0' + (mbg[12] - '0' + 1) % 10));
    lines.push_back("nije slog");
    return write(lines, "DAMAGED.TXT");
  }

  RecordForm& open() {
    window.reset(openKontrolaIzlaza(*store, GLO));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(window->findChild<QStatusBar*>(), &QStatusBar::messageChanged,
                     [this](const QString& t) { statuses.push_back(t.toStdString()); });
    window->show();
    QApplication::setActiveWindow(window.get());
    return *window;
  }
  QLineEdit* entry() { return qobject_cast<QLineEdit*>(window->fieldWidget("Datoteka")); }
  void typePath(const std::string& path) {
    QLineEdit* e = entry();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromStdString(path));
  }
  // Enter on the entry presses "&Kontrola datoteke"; then the run's end.
  void startCheck() { QTest::keyClick(window.get(), Qt::Key_Return); }
  void runCheck() {
    startCheck();
    if (window->backgroundRun()) window->backgroundRun()->waitForEnd();
  }
  static void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // The row form a review opened.
  static RecordForm* rowForm(ListWindow* list) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return list->findChild<RecordForm*>();
  }
  QPushButton* button(const char* text) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->text() == q(text)) return b;
    return nullptr;
  }
  QString status() { return window->findChild<QStatusBar*>()->currentMessage(); }

  // The review a button opened: without a frame, a window of its own.
  ListWindow* review(const char* buttonText) {
    const auto before = QApplication::topLevelWidgets();
    button(buttonText)->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* list = qobject_cast<ListWindow*>(w); list && !before.contains(w)) return list;
    return nullptr;
  }
  static std::vector<std::string> column(ListWindow* list, int col) {
    std::vector<std::string> values;
    for (int r = 0; r < list->model()->rowCount(); ++r)
      values.push_back(list->model()->index(r, col).data().toString().toStdString());
    return values;
  }
  static std::vector<std::string> breakdown(CheckedRecordView* view, std::size_t rows) {
    std::vector<std::string> shown;
    for (std::size_t r = 0; r < rows; ++r)
      shown.push_back((view->table()->item(static_cast<int>(r), 0)->text() + "|" +
                       view->table()->item(static_cast<int>(r), 1)->text().trimmed())
                          .toStdString());
    return shown;
  }
};

// A file formed by the core, typed into the entry: checked without a
// finding, every record in the file's review, the form record broken down.
TEST_F(CheckWindows, AFormedFileTypedByItsPathIsCheckedClean) {
  const std::string file = formedFile();
  const std::string before = test::slurp(file);
  open();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(entry()->text().toStdString(), dir.path());  // the output directory
  typePath(file);
  GLO.Status = 7;
  runCheck();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(status(), q("Izvršena je kontrola datoteke."));
  EXPECT_FALSE(window->findChild<QProgressBar*>()->isVisible());
  EXPECT_NE(GLO.Status, 7);  // the worker's globals came back
  EXPECT_EQ(test::slurp(file), before);  // the check never touches the file
  EXPECT_TRUE(findings().empty()) << findings().front();

  ListWindow* all = review("Pregled datoteke");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->windowTitle(), q("Pregled izlaznog sloga koji se dostavlja u Valta"));
  EXPECT_EQ(column(all, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(column(all, 1), std::vector<std::string>(6, ""));
  EXPECT_EQ(column(all, 2), (std::vector<std::string>{"0", "3", "5", "5", "7", "9"}));
  CheckedRecordView* view = recordViewOf(all);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->title(), q("POČETNI SLOG FORMATA - tip sloga 0"));
  all->setCurrentRow(1);
  EXPECT_EQ(view->title(), q("VODEĆI SLOG JEDNOG OBRASCA - tip sloga 3"));
  std::vector<std::string> shown = breakdown(view, 18);
  EXPECT_EQ(shown[0], "N KD3MBOO|123456790000");
  EXPECT_EQ(shown[3], "C KD3NAOB|Poduzeće Čačak d.o.o.");
  EXPECT_EQ(shown[5], "N KD3VROB|01");
  EXPECT_EQ(shown[6], "N KD3MMGG|052005");
  EXPECT_EQ(shown[16], "N KD3TIPS|3");
  EXPECT_EQ(shown[17], "|");
  ASSERT_EQ(view->pieces().size(), 5u);
  std::vector<TBIZLAZ> stored = records();
  EXPECT_EQ(view->pieces()[0]->text().toStdString(), fitWidth(stored[1].REDAK1, 50));
  EXPECT_EQ(view->pieces()[4]->text().right(1), "3");

  ListWindow* errors = review("Pregled grešaka");
  ASSERT_TRUE(errors);
  EXPECT_EQ(errors->model()->rowCount(), 0);
  EXPECT_EQ(findingsListOf(errors)->model()->rowCount(), 0);
}

// A damaged file: the status line counts, the findings list shows the
// records with findings, the highlighted record's findings below and its
// fields beside; the file's review marks them.
TEST_F(CheckWindows, ADamagedFileListsItsFindingsWithTheRecordBrokenDown) {
  const std::string file = damagedFile();
  open();
  typePath(file);
  runCheck();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(status(), q("Izvršena je kontrola datoteke."));
  // The status line shows the newest of the run's texts as often as it can.
  for (const std::string& text : statuses)
    EXPECT_TRUE(text == "Malo strpljenja. Radim..." || text.rfind("Obrađeno ", 0) == 0 ||
                text == "Izvršena je kontrola datoteke.")
        << text;

  ListWindow* errors = review("Pregled grešaka");
  ASSERT_TRUE(errors);
  EXPECT_EQ(column(errors, 0), (std::vector<std::string>{"4", "17"}));
  CheckedRecordView* view = recordViewOf(errors);
  ListWindow* found = findingsListOf(errors);
  ASSERT_TRUE(view && found);
  EXPECT_EQ(view->title(), q("SLOG POJEDINAČNE TRANSAKCIJE - tip sloga 5"));
  EXPECT_EQ(breakdown(view, 3)[2], "C KD5PRIM|" + std::string("Šimić Željka 101"));
  EXPECT_EQ(column(found, 0), std::vector<std::string>{"KD5MBGO"});
  EXPECT_EQ(column(found, 1), std::vector<std::string>{"MBG osiguranika nije točan po modulu 11"});
  // The next record with findings, by the locator: a line of no known type.
  errors->locator()->setFocus();
  QTest::keyClicks(errors->locator(), "17");
  EXPECT_EQ(errors->currentRow(), 1);
  EXPECT_EQ(view->title(), "");
  EXPECT_EQ(breakdown(view, 1)[0], "|");
  EXPECT_EQ(column(found, 0), std::vector<std::string>{"TIPSLOGA"});

  ListWindow* all = review("Pregled datoteke");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->model()->rowCount(), 17);
  std::vector<std::string> marks = column(all, 1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "D"), 2);
  EXPECT_EQ(marks[3], "D");
  EXPECT_EQ(recordViewOf(all)->title(), q("POČETNI SLOG FORMATA - tip sloga 0"));

  // A new check of the formed file, once the reviews closed: the reviews
  // opened again show its result.
  errors->trigger(ListAction::Close);
  all->trigger(ListAction::Close);
  typePath(formedFile());
  runCheck();
  errors = review("Pregled grešaka");
  all = review("Pregled datoteke");
  ASSERT_TRUE(errors && all);
  EXPECT_EQ(errors->model()->rowCount(), 0);
  EXPECT_EQ(all->model()->rowCount(), 6);
}

// "...": the system's dialog with its title and filters, starting at the
// entered path (the output directory when that is no file or folder); the
// chosen file replaces the entry and is what is checked.
TEST_F(CheckWindows, TheFileDialogStartsAtTheEntryAndFillsIt) {
  const std::string output = dir.file("izlaz");
  std::filesystem::create_directory(output);
  {
    File<APLPARAM> apl(*store);
    apl.open();
    apl.rec.RB = 1;
    ASSERT_FALSE(apl.get("KEYRB"));
    apl.rec.IZLAZDIR = output + "/";
    ASSERT_FALSE(apl.put());
  }
  const std::string file = damagedFile();
  open();
  EXPECT_EQ(entry()->text().toStdString(), output + "/");
  QPushButton* choose = chooseFileButton(window.get());
  ASSERT_TRUE(choose);
  struct Case {
    std::string typed, directory;
  };
  for (const Case& c : {Case{"", output}, Case{file, dir.path()}, Case{"/nema/takve", output}}) {
    SCOPED_TRACE(c.typed);
    typePath(c.typed);
    choose->click();
    auto* dialog = window->findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), q("Popis datoteka"));
    EXPECT_EQ(dialog->nameFilters(), (QStringList{q("Tekstualna datoteka (*.TXT)"), q("Valta datoteka (*.RM*)"),
                                                  q("Svi tipovi datoteka (*)")}));
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), c.directory);
    dialog->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entry()->text().toStdString(), file);
  }
  runCheck();
  EXPECT_EQ(records().size(), 17u);

  // A path longer than the 120 characters of old is taken whole.
  const std::string deep = dir.file(std::string(70, 'a') + "/" + std::string(70, 'b'));
  std::filesystem::create_directories(deep);
  const std::string far = deep + "/F0015001.TXT";
  std::filesystem::copy_file(file, far);
  typePath(deep);
  choose->click();
  auto* dialog = window->findChild<QFileDialog*>();
  ASSERT_TRUE(dialog);
  dialog->selectFile(QString::fromStdString(far));
  QMetaObject::invokeMethod(dialog, "accept");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(entry()->text().toStdString(), far);
  runCheck();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(records().size(), 17u);
}

// Closing the window during a check asks: "no" lets the check finish,
// "yes" stops it and the previous result stays whole, globals included.
TEST_F(CheckWindows, ClosingDuringACheckAsksAndAStoppedCheckKeepsThePreviousResult) {
  const std::string formed = formedFile();
  const std::string big = damagedFile(3000);
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop);
    open();
    typePath(formed);
    runCheck();
    ASSERT_EQ(records().size(), 6u);
    GLO.Status = 7;
    typePath(big);
    QString asked;
    WindowReporter::setQuestionHook([&](QWidget*, const QString& question) {
      asked = question;
      return stop;
    });
    startCheck();
    ASSERT_TRUE(window->isRunning());
    EXPECT_FALSE(window->okButton()->isEnabled());
    EXPECT_FALSE(chooseFileButton(window.get())->isEnabled());
    window->close();
    if (!stop) window->backgroundRun()->waitForEnd();
    EXPECT_EQ(asked, q(kStopRunQuestion));
    EXPECT_FALSE(window->isRunning());
    EXPECT_EQ(window->isVisible(), !stop);
    EXPECT_TRUE(messages.empty()) << messages.front();
    if (stop) {
      EXPECT_EQ(status(), q(kRunCancelled));
      EXPECT_EQ(records().size(), 6u);
      EXPECT_TRUE(findings().empty());
      EXPECT_EQ(GLO.Status, 7);
    } else {
      EXPECT_EQ(status(), q("Izvršena je kontrola datoteke."));
      EXPECT_EQ(records().size(), 3005u);
      EXPECT_EQ(findings().size(), 2u);
      EXPECT_NE(GLO.Status, 7);
    }
    EXPECT_TRUE(window->okButton()->isEnabled());
    EXPECT_TRUE(chooseFileButton(window.get())->isEnabled());
    WindowReporter::setQuestionHook({});
  }
}

// The control number, the findings text, the printing buttons, and the
// refusals: a file that is not there, the placeholder MBG.
TEST_F(CheckWindows, TheOtherButtonsAndTheRefusals) {
  const std::string file = damagedFile();
  open();
  typePath(file);
  button("Odredi SHA broj")->click();
  window->backgroundRun()->waitForEnd();
  std::string hash = *doSHAOnFile(file, nullptr);
  EXPECT_EQ(status().toStdString(), hash.substr(0, 10) + "-" + hash.substr(10, 10) + "-" + hash.substr(20, 10) + "-" +
                                        hash.substr(30, 10));
  runCheck();
  button("Prijepis u txt file")->click();
  window->backgroundRun()->waitForEnd();
  EXPECT_EQ(messages, std::vector<std::string>{"Formiran je izlazni file pod imenom TBIZLAZ2.TXT " + dir.path()});
  EXPECT_NE(test::slurp(dir.file("TBIZLAZ2.TXT")).find("KD5MBGO"), std::string::npos);
  // The printouts: page A and the B pages of the file's first form, and
  // the report of the findings.
  {
    test::PreviewCapture printed;
    messages.clear();
    for (const char* print : {"Ispis A stranice", "Izvješće o greškama", "Ispis B stranica"}) button(print)->click();
    // The first print of a file's page A finds no earlier "888" record to replace, and says so.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Nije pronađen identifikattor ", 0), 0u);
    ASSERT_EQ(printed.jobs.size(), 3u);
    ASSERT_EQ(printed.pagesA(0).size(), 1u);
    EXPECT_EQ(printed.pagesA(0)[0].control[0], hash.substr(0, 10));
    EXPECT_EQ(printed.listing(1).head.title, "IZVJEŠĆE O GREŠKAMA FORMALNE KONTROLE");
    EXPECT_FALSE(printed.listing(1).entries.empty());
    EXPECT_EQ(printed.rowsB(2).rows.size() % kRowsPerSheet, 0u);
  }

  messages.clear();
  typePath(dir.file("NEMA.TXT"));
  runCheck();
  EXPECT_EQ(messages, std::vector<std::string>{"Greška kod preuzimanja podataka " + dir.file("NEMA.TXT")});
  EXPECT_EQ(QApplication::focusWidget(), entry());
  EXPECT_EQ(records().size(), 17u);  // the previous result stays

  messages.clear();
  setAuthorisedJmbg("1111111111111");
  open();
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Ispravite podatke o ovlaštenoj osobi.| Ispavak izvršite kroz Servisi/Aplikacijski parametri"});
  EXPECT_EQ(entry()->text(), "");
  typePath(file);
  messages.clear();
  runCheck();
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Ispravite podatke o ovlaštenoj osobi.| Ispravak izvršite kroz Servisi/Aplikacijski parametri"});
}

// PregledValtaa from the file's review: a row changed and a row added
// land in the stored result only; the checked file stays as it was.
TEST_F(CheckWindows, TheRowFormChangesOnlyTheStoredResult) {
  const std::string file = formedFile();
  const std::string before = test::slurp(file);
  open();
  typePath(file);
  runCheck();
  ListWindow* all = review("Pregled datoteke");
  ASSERT_TRUE(all);
  all->setCurrentRow(2);
  all->button(ListAction::Change)->click();
  RecordForm* form = rowForm(all);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), q("Update the TBIZLAZ File"));
  auto* piece = qobject_cast<QLineEdit*>(form->fieldWidget("REDAK1"));
  EXPECT_EQ(piece->text().toStdString(), records()[2].REDAK1);
  typeInto(piece, q("Promijenjeno Ž"));
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(records()[2].REDAK1, "Promijenjeno Ž");
  EXPECT_EQ(records()[2].REDBROJ, 3);
  EXPECT_EQ(all->currentRow(), 2);

  all->button(ListAction::Add)->click();
  form = rowForm(all);
  ASSERT_TRUE(form);
  typeInto(qobject_cast<QLineEdit*>(form->fieldWidget("TIPSLOGA")), "5");
  QTest::keyClick(form, Qt::Key_Return);
  ASSERT_EQ(records().size(), 7u);
  EXPECT_EQ(records()[6].REDBROJ, 7);
  EXPECT_EQ(records()[6].TIPSLOGA, "5");
  EXPECT_EQ(all->model()->rowCount(), 7);
  EXPECT_EQ(all->currentRow(), 6);
  EXPECT_EQ(test::slurp(file), before);
}

// In the frame: the menu item opens the window, its reviews open as
// children of the frame, one at a time, and show the result of its check,
// the frame asks before it closes during a check, and Zatvori closes the
// window's child with the review it waits for.
TEST_F(CheckWindows, InTheFrameTheReviewsAreChildrenAndClosingAsks) {
  const std::string big = damagedFile(3000);
  MainFrame frame(*store);
  test::registerAndShow(frame);
  QMdiSubWindow* sub = frame.startProcedure(QStringLiteral("KontrolaIzlaza"));
  ASSERT_TRUE(sub);
  auto* form = qobject_cast<RecordForm*>(sub->widget());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), q("Formalne kontrole datoteke za Valta"));
  auto* path = qobject_cast<QLineEdit*>(form->fieldWidget("Datoteka"));
  path->setText(QString::fromStdString(big));
  form->okButton()->click();
  ASSERT_TRUE(form->isRunning());
  int asked = 0;
  WindowReporter::setQuestionHook([&](QWidget*, const QString&) {
    ++asked;
    return false;
  });
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(asked, 1);
  form->backgroundRun()->waitForEnd();

  // The review opened last, a child beside the window.
  auto review = [&](const char* text) -> ListWindow* {
    form->ownButton(q(text))->click();
    QList<QMdiSubWindow*> children = test::children(frame);
    EXPECT_EQ(children.size(), 2);
    EXPECT_FALSE(sub->isEnabled());
    return qobject_cast<ListWindow*>(children.back()->widget());
  };
  ListWindow* errors = review("Pregled grešaka");
  ASSERT_TRUE(errors);
  EXPECT_EQ(column(errors, 0), (std::vector<std::string>{"4", "3005"}));
  QTest::keyClick(errors, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sub->isEnabled());
  ListWindow* all = review("Pregled datoteke");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->model()->rowCount(), 3005);

  form->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(test::children(frame).isEmpty());
  EXPECT_TRUE(frame.close());
}

// Each window's prompts and buttons carry mnemonics of their own, and the
// entry is named by its prompt.
TEST_F(CheckWindows, EveryMnemonicOfAWindowIsItsOwn) {
  auto mnemonics = [](QWidget* root) {
    std::vector<QChar> keys;
    auto add = [&](const QString& text) {
      const int at = text.indexOf(QLatin1Char('&'));
      if (at >= 0 && at + 1 < text.size()) keys.push_back(text[at + 1].toLower());
    };
    // The windows it opened have mnemonics of their own.
    for (QLabel* l : root->findChildren<QLabel*>())
      if (l->window() == root) add(l->text());
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
      if (b->window() == root) add(b->text());
    return keys;
  };
  const std::string file = formedFile();
  RecordForm& form = open();
  typePath(file);
  runCheck();
  ListWindow* all = review("Pregled datoteke");
  ListWindow* errors = review("Pregled grešaka");
  all->button(ListAction::Change)->click();
  RecordForm* row = rowForm(all);
  ASSERT_TRUE(all && errors && row);
  for (QWidget* w : std::initializer_list<QWidget*>{&form, all, errors, row}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    std::vector<QChar> keys = mnemonics(w);
    EXPECT_GE(keys.size(), 3u);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  }
  EXPECT_EQ(entry()->accessibleName(), q("Traži se izlazna datoteka"));
}

}  // namespace
}  // namespace kdm::ui
