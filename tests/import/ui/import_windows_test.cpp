// The import windows driven as a user drives them: the input check with
// its result window, error list and reviews, the forming of a form from a
// payroll file, the file entry, and a run stopped by closing its window.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "app/ui/frame_fixture.h"
#include "import/payroll_fixture.h"
#include "import/ui/file_entry.h"
#include "import/ui/import_windows.h"
#include "ui/background_run.h"

namespace kdm::ui {
namespace {

class ImportWindows : public test::PayrollFixture {
 protected:
  std::vector<std::string> messages;
  std::function<void(const std::string&)> onMessage;
  std::vector<std::string> questions;

  void SetUp() override {
    PayrollFixture::SetUp();
    // The input directory the file entry starts in.
    File<APLPARAM> apl(*store);
    apl.open();
    apl.rec.RB = 1;
    ASSERT_FALSE(apl.get("KEYRB"));
    apl.rec.ULAZDIR = dir.path() + "/";
    ASSERT_FALSE(apl.put());
    obligor(1);
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) {
      messages.push_back(t.toStdString());
      if (onMessage) onMessage(t.toStdString());
    });
    WindowReporter::setQuestionHook([this](QWidget*, const QString& q) {
      questions.push_back(q.toStdString());
      return true;
    });
  }
  void TearDown() override {
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    PayrollFixture::TearDown();
  }

  // A window as the frame opens it, owned by the test.
  std::unique_ptr<RecordForm> shown(RecordForm* f) {
    std::unique_ptr<RecordForm> form(f);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    return form;
  }
  static QLineEdit* edit(RecordForm& f, const char* field) { return qobject_cast<QLineEdit*>(f.fieldWidget(field)); }
  static void type(RecordForm& f, const char* field, const std::string& text) {
    QLineEdit* e = edit(f, field);
    ASSERT_TRUE(e) << field;
    e->setFocus();
    e->selectAll();
    for (QChar c : QString::fromStdString(text))
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // Picks the item whose text starts with `text`, from the keyboard.
  static void choose(RecordForm& f, const char* field, const char* text) {
    auto* c = qobject_cast<QComboBox*>(f.fieldWidget(field));
    ASSERT_TRUE(c) << field;
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < c->count() && !c->currentText().startsWith(QString::fromUtf8(text)); ++i)
      QTest::keyClick(c, Qt::Key_Down);
    ASSERT_TRUE(c->currentText().startsWith(QString::fromUtf8(text))) << field << " " << text;
  }
  static void pick(RecordForm& f, const char* field, const char* text) {
    for (QRadioButton* b : f.fieldWidget(field)->findChildren<QRadioButton*>())
      if (b->text() == QString::fromUtf8(text)) return b->click();
    FAIL() << field << " " << text;
  }
  // Runs the window's OK button to the end of its run.
  static void run(RecordForm& f) {
    f.okButton()->click();
    ASSERT_TRUE(f.backgroundRun());
    f.backgroundRun()->waitForEnd();
  }
  static QString status(RecordForm& f) { return f.findChild<QStatusBar*>()->currentMessage(); }
  static RecordForm* childForm(QWidget& w, const char* title) {
    for (RecordForm* c : w.findChildren<RecordForm*>())
      if (c->windowTitle() == QString::fromUtf8(title) && c->isVisible()) return c;
    return nullptr;
  }
  static ListWindow* childList(QWidget& w, const char* title) {
    for (ListWindow* c : w.findChildren<ListWindow*>())
      if (c->windowTitle() == QString::fromUtf8(title) && c->isVisible()) return c;
    return nullptr;
  }
  static QString cell(ListWindow& l, int row, int column) {
    return l.model()->data(l.model()->index(row, column)).toString().trimmed();
  }
  // The result window's values, by field.
  static std::map<std::string, QString> values(RecordForm& r) {
    std::map<std::string, QString> v;
    for (const char* f : {"PROCITANO", "ISPRAVNO", "UPOZORENJA", "MB", "MBG", "DANOD", "DANDO", "VRSUPL", "GODINA",
                          "MJESEC", "NAPOMENA"})
      v[f] = edit(r, f)->text().trimmed();
    return v;
  }

  // The input check window with obligor 1, type 01, May 2005, days 1-31 and
  // the file typed by hand.
  std::unique_ptr<RecordForm> inputCheck(const std::string& file) {
    auto f = shown(openKontrolaUlaza(*store, GLO));
    choose(*f, "FIRMA", "Obveznik 1");
    choose(*f, "VRSUPL", "01");
    type(*f, "OBRMJESEC", "05");
    type(*f, "DANOD", "01");
    type(*f, "DANDO", "31");
    type(*f, "DATOTEKA", file);
    return f;
  }
  // The forming window with obligor 1, type 01, May 2005, days 1-31,
  // sequence `sequence`, single delivery and the file typed by hand.
  std::unique_ptr<RecordForm> forming(const std::string& file, const char* sequence = "1") {
    auto f = shown(openNewPreuzmiPodatke(*store, GLO));
    choose(*f, "FIRMA", "Obveznik 1");
    choose(*f, "VRSUPL", "01");
    type(*f, "OBRMJESEC", "05");
    type(*f, "DANOD", "01");
    type(*f, "DANDO", "31");
    type(*f, "ZADBROJ", sequence);
    type(*f, "DATOTEKA", file);
    pick(*f, "NACINSLANJA", "Pojedinačno slanje");
    return f;
  }
  std::vector<test::PayrollLineFields> persons(int n) {
    std::vector<test::PayrollLineFields> lines;
    for (int k = 1000; static_cast<int>(lines.size()) < n; ++k) {
      test::PayrollLineFields l;
      l.JMBG = test::mbg("01019800" + std::to_string(k));
      l.PREZIME = "Osoba " + std::to_string(k);
      if (!l.JMBG.empty()) lines.push_back(l);
    }
    return lines;
  }
};

TEST_F(ImportWindows, TheInputCheckFillsTheErrorListTheReviewsAndTheResultWindow) {
  test::PayrollLineFields good, other, badPerson, badPlace;
  other.MB = "999999990000";
  badPerson.JMBG = "0101980000003";
  badPerson.CLANDN = "X";
  badPlace.JMBG = "1111111111111";
  badPlace.OPCINA = "1232";
  const std::string file = payrollFile({good, other, badPerson, badPlace});
  auto f = inputCheck(file);
  EXPECT_EQ(edit(*f, "VRSTUPLATE")->text(), QStringLiteral("Plaća za mjesec"));
  run(*f);

  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(status(*f), QStringLiteral("Ukupno obrađeno=    4"));
  // The run's globals came back: the obligor and type the next window reads.
  EXPECT_EQ(GLO.Firma, 1);
  EXPECT_EQ(GLO.VrsUpl, "01");
  EXPECT_EQ(findings().size(), 5u);

  RecordForm* result = childForm(*f, "Izvješće o obavljenoj obradi");
  ASSERT_TRUE(result);
  EXPECT_EQ(values(*result), (std::map<std::string, QString>{{"PROCITANO", "4"},
                                                             {"ISPRAVNO", "1"},
                                                             {"UPOZORENJA", "2"},
                                                             {"MB", "12345679"},
                                                             {"MBG", "0000000000000"},
                                                             {"DANOD", "01"},
                                                             {"DANDO", "31"},
                                                             {"VRSUPL", "01"},
                                                             {"GODINA", "2005"},
                                                             {"MJESEC", "05"},
                                                             {"NAPOMENA", ""}}));
  EXPECT_FALSE(result->okButton()->isVisible());
  result->reject();

  // The error list in its order, its form on a finding, the reviews of
  // the accepted lines and of every line with the chosen year and month.
  f->ownButton(QStringLiteral("Pregled grešaka"))->click();
  ListWindow* errors = childList(*f, "Pregled uočenih grešaka");
  ASSERT_TRUE(errors);
  ASSERT_EQ(errors->model()->rowCount(), 5);
  EXPECT_EQ(cell(*errors, 0, 0), "1");
  EXPECT_EQ(cell(*errors, 0, 1), "0101980000003");
  EXPECT_EQ(cell(*errors, 0, 2), QStringLiteral("MBG osiguranika nije točan po modulu 11"));
  EXPECT_EQ(cell(*errors, 4, 2), QStringLiteral("Nepoznata šifra općine"));
  errors->setCurrentRow(4);
  errors->trigger(ListAction::Change);
  RecordForm* finding = childForm(*errors, "Promjena podataka");
  ASSERT_TRUE(finding);
  EXPECT_EQ(edit(*finding, "OPCINA")->text(), "1232");
  type(*finding, "OPIS", "Provjereno");
  finding->okButton()->click();
  EXPECT_EQ(cell(*errors, 4, 2), "Provjereno");
  errors->trigger(ListAction::Close);

  struct Review {
    const char* button;
    const char* title;
    std::vector<QString> names;
  } reviews[] = {
      {"Pregled ispravnih ", "Pregled ispravnih ulaznih podataka", {QStringLiteral("Šimić Ivan")}},
      {"Ulazna datoteka", "Pregled ulaznih podataka",
       {QStringLiteral("Šimić Ivan"), QStringLiteral("Šimić Ivan"), QStringLiteral("Šimić Ivan"),
        QStringLiteral("Šimić Ivan")}},
  };
  for (const Review& r : reviews) {
    f->ownButton(QString::fromUtf8(r.button))->click();
    ListWindow* list = childList(*f, r.title);
    ASSERT_TRUE(list) << r.title;
    ASSERT_EQ(list->model()->rowCount(), static_cast<int>(r.names.size())) << r.title;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      EXPECT_EQ(cell(*list, row, 1), r.names[static_cast<std::size_t>(row)]);
      EXPECT_EQ(cell(*list, row, 6), "2005");
      EXPECT_EQ(cell(*list, row, 7), "05");
    }
    list->trigger(ListAction::Close);
  }

  // Zatvori leaves no obligor and no type for the next window.
  f->reject();
  EXPECT_EQ(GLO.Firma, 0);
  EXPECT_EQ(GLO.VrsUpl, "0");
}

TEST_F(ImportWindows, FieldChecksOnLeavingAndTheRefusalOfTheRun) {
  auto f = shown(openKontrolaUlaza(*store, GLO));
  EXPECT_EQ(edit(*f, "DATOTEKA")->text().toStdString(), dir.path() + "/");
  EXPECT_EQ(edit(*f, "OBRGODINA")->text(), "2005");
  EXPECT_EQ(edit(*f, "OBRMJESEC")->text(), "06");
  struct Case {
    const char* field;
    const char* typed;
    const char* message;
  } cases[] = {
      {"OBRGODINA", "205", "Greška. Godina mora biti 4-znamenkasta"},
      {"OBRMJESEC", "13", "Pogrešna oznaka mjeseca"},
      {"DANOD", "31", "Pogrešan dan"},
  };
  for (const Case& c : cases) {
    messages.clear();
    type(*f, "OBRMJESEC", "06");
    type(*f, c.field, c.typed);
    edit(*f, "DATOTEKA")->setFocus();
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.field;
    EXPECT_EQ(QApplication::focusWidget(), f->fieldWidget(c.field)) << c.field;
    type(*f, c.field, c.field == std::string("OBRGODINA") ? "2005" : "01");
  }
  // A file that is not there stops the run and the cursor goes to it.
  messages.clear();
  choose(*f, "FIRMA", "Obveznik 1");
  const std::string missing = dir.file("nema.txt");
  type(*f, "DATOTEKA", missing);
  run(*f);
  EXPECT_EQ(messages, std::vector<std::string>{"Greška kod preuzimanja podataka " + missing});
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), f->fieldWidget("DATOTEKA"));
  EXPECT_FALSE(childForm(*f, "Izvješće o obavljenoj obradi"));
}

TEST_F(ImportWindows, TheFileEntryChoosesInTheDialogOrTakesATypedPath) {
  const std::string file = payrollFile(std::vector<test::PayrollLineFields>(1));
  auto f = shown(openKontrolaUlaza(*store, GLO));
  QPushButton* chooser = nullptr;
  for (QPushButton* b : f->findChildren<QPushButton*>())
    if (b->text() == "...") chooser = b;
  ASSERT_TRUE(chooser);
  for (bool accept : {false, true}) {
    QString title, directory;
    QStringList filters;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      title = d->windowTitle();
      filters = d->nameFilters();
      directory = d->directory().absolutePath();
      if (!accept) return d->reject();
      d->selectFile(QString::fromStdString(file));
      static_cast<QDialog*>(d)->accept();
    });
    chooser->click();
    EXPECT_EQ(title, QStringLiteral("Popis datoteka"));
    EXPECT_EQ(filters, inputFileFilters());
    EXPECT_EQ(directory.toStdString(), dir.path());
    EXPECT_EQ(edit(*f, "DATOTEKA")->text().toStdString(), accept ? file : dir.path() + "/");
  }
  // The dialog opens again where the chosen file is, with it chosen.
  QString selected;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    selected = d->selectedFiles().value(0);
    d->reject();
  });
  chooser->click();
  EXPECT_EQ(selected.toStdString(), file);
  // What was chosen is what the run reads.
  choose(*f, "FIRMA", "Obveznik 1");
  choose(*f, "VRSUPL", "01");
  type(*f, "OBRMJESEC", "05");
  type(*f, "DANDO", "31");
  run(*f);
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(count("TBOSIGU2"), 1);
}

TEST_F(ImportWindows, AFormFromAPayrollFileWithOneRejectedLineAndThenWithout) {
  auto lines = persons(3);
  test::PayrollLineFields rejected;
  rejected.JMBG = "0101980000003";
  rejected.PREZIME = "Kriva Osoba";
  lines.push_back(rejected);
  auto f = forming(payrollFile(lines));
  run(*f);
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(status(*f), QStringLiteral("Obrada je prekinuta, provjerite popis grešaka i upozorenja."));
  EXPECT_EQ(findings(), std::vector<std::string>{"1 0101980000003: Pogrešan JMBG"});
  EXPECT_EQ(count("TBOSIGUR"), 0);
  EXPECT_EQ(count("TBOBRAZA"), 0);
  EXPECT_EQ(GLO.Status, 0);
  RecordForm* result = childForm(*f, "Izvješće o obavljenoj obradi");
  ASSERT_TRUE(result);
  auto v = values(*result);
  EXPECT_EQ(v["PROCITANO"], "4");
  EXPECT_EQ(v["UPOZORENJA"], "1");
  EXPECT_EQ(v["NAPOMENA"], QStringLiteral("Nakon obrade pregledajte popis grešaka"));
  result->reject();

  // The file corrected, the same window forms the form and its file.
  lines.pop_back();
  type(*f, "DATOTEKA", payrollFile(lines, "ispravljena.txt"));
  run(*f);
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(GLO.Status, 2);
  EXPECT_EQ(GLO.KonVeza, "001500101");
  EXPECT_EQ(count("TBOSIGUR"), 3);
  EXPECT_EQ(count("TBOBRAZA"), 1);
  EXPECT_TRUE(std::filesystem::exists(GLO.ImeDatoteke));
  EXPECT_TRUE(findings().empty());
  result = childForm(*f, "Izvješće o obavljenoj obradi");
  ASSERT_TRUE(result);
  EXPECT_EQ(values(*result)["ISPRAVNO"], "3");
  EXPECT_EQ(values(*result)["NAPOMENA"], "");
  EXPECT_FALSE(childForm(*f, "Upozorenje"));

  // Then the copy window proposes the file just formed and copies it.
  result->reject();
  RecordForm* copy = childForm(*f, "Upozorenje");
  ASSERT_TRUE(copy);
  const std::string medium = dir.file("VALTA.RM0");
  type(*copy, "IZLAZ", medium);
  copy->okButton()->click();
  EXPECT_EQ(messages, std::vector<std::string>{});
  std::ifstream formed(GLO.ImeDatoteke, std::ios::binary), copied(medium, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copied)), {}),
            std::string((std::istreambuf_iterator<char>(formed)), {}));

  // The forms of this submission: the one just formed.
  f->ownButton(QStringLiteral("Obrađeni obveznici"))->click();
  ListWindow* forms = nullptr;
  for (ListWindow* l : f->findChildren<ListWindow*>())
    if (l->isVisible() && l->declaration().label == "TBTMPDAT") forms = l;
  ASSERT_TRUE(forms);
  EXPECT_EQ(forms->model()->rowCount(), 1);
  forms->trigger(ListAction::Close);

  // The form just formed: its page A opens beside the window.
  type(*f, "ZADBROJ", "1");
  f->ownButton(QStringLiteral("&Provjera za obveznika"))->click();
  RecordForm* page = childForm(*f, "Obrazac K-D (stranica A)");
  ASSERT_TRUE(page);
  EXPECT_EQ(edit(*page, "IDENTIFIKATOR")->text(), "5001");
  EXPECT_FALSE(page->okButton()->isVisible());
  EXPECT_EQ(messages, std::vector<std::string>{});
  page->close();

  // Another sequence has no form yet.
  type(*f, "ZADBROJ", "2");
  f->ownButton(QStringLiteral("&Provjera za obveznika"))->click();
  EXPECT_EQ(messages, std::vector<std::string>{"Nema obrasca broj 5002 za firmu 001"});
}

TEST_F(ImportWindows, TheDeliveryOptionsOfTheFormingWindow) {
  auto f = shown(openNewPreuzmiPodatke(*store, GLO));
  QWidget* job = f->fieldWidget("IZBORPOSLA");
  EXPECT_FALSE(job->isVisible());
  pick(*f, "NACINSLANJA", "Zbirno slanje");
  EXPECT_TRUE(job->isVisible());
  pick(*f, "NACINSLANJA", "Pojedinačno slanje");
  EXPECT_FALSE(job->isVisible());
  // Without a delivery the run is refused.
  auto g = shown(openNewPreuzmiPodatke(*store, GLO));
  choose(*g, "FIRMA", "Obveznik 1");
  EXPECT_EQ(GLO.Firma, 1);
  QLineEdit* number = nullptr;
  for (QLineEdit* e : g->findChildren<QLineEdit*>())
    if (e->accessibleName() == QStringLiteral("Redni broj obveznika")) number = e;
  ASSERT_TRUE(number);
  EXPECT_EQ(number->text(), "001");
  type(*g, "OBRGODINA", "2004");
  edit(*g, "OBRMJESEC")->setFocus();
  EXPECT_EQ(messages, std::vector<std::string>{"Greška. Godina mor abiti veća od 2004"});
  // The year is copied into the payment year even when refused.
  EXPECT_EQ(edit(*g, "GODISPLATE")->text(), "2004");
  type(*g, "OBRGODINA", "2005");
  type(*g, "OBRMJESEC", "05");
  edit(*g, "DANOD")->setFocus();
  EXPECT_EQ(edit(*g, "MJISPLATE")->text(), "05");
  messages.clear();
  run(*g);
  EXPECT_EQ(messages, std::vector<std::string>{"Obavezno izaberite način slanja podataka"});
}

// Closing the window while it runs asks, stops the run and leaves the
// store, the error list of the run before and the delivered file as they
// were; the window stays open until the run has stopped.
TEST_F(ImportWindows, ClosingDuringARunStopsItAndLeavesTheStoreAsItWas) {
  // The run before leaves a form, its file and one finding.
  auto lines = persons(3);
  test::PayrollLineFields foreign;
  foreign.MB = "999999990000";
  lines.push_back(foreign);
  ASSERT_TRUE([&] {
    auto f = forming(payrollFile(lines));
    run(*f);
    return GLO.Status == 2;
  }());
  const std::string delivered = GLO.ImeDatoteke;
  const std::string bytes = [&] {
    std::ifstream in(delivered, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }();
  const char* labels[] = {"TBGRESKE", "TBOSIGUR", "TBOBRAZA", "TBTMPDAT", "TBPOSLOD"};
  std::vector<std::vector<std::string>> before;
  for (const char* l : labels) before.push_back(test::dump(*store, l));
  ASSERT_EQ(before[0].size(), 1u);

  // A row too wide for page B is reported and the run goes on; the window
  // is closed while that message is shown.
  auto more = persons(200);
  more[0].IZNOS7 = test::amount("999999999999.99");
  auto f = forming(payrollFile(more, "vise.txt"));
  messages.clear();
  onMessage = [&](const std::string& text) {
    if (text == "Greška kod upisa 44") f->close();
  };
  run(*f);
  onMessage = {};
  EXPECT_EQ(questions, std::vector<std::string>{kStopRunQuestion});
  EXPECT_EQ(messages, std::vector<std::string>{"Greška kod upisa 44"});
  EXPECT_EQ(status(*f), QString::fromUtf8(kRunCancelled));
  for (std::size_t i = 0; i < std::size(labels); ++i) EXPECT_EQ(test::dump(*store, labels[i]), before[i]) << labels[i];
  std::ifstream in(delivered, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), bytes);
  // Closed again, with nothing running, it closes.
  EXPECT_TRUE(f->isVisible());
  f->close();
  EXPECT_FALSE(f->isVisible());
}

TEST_F(ImportWindows, EveryFieldIsNamedByItsPrompt) {
  auto check = [](RecordForm& f) {
    for (QLineEdit* e : f.findChildren<QLineEdit*>()) {
      if (!e->isVisibleTo(&f) || qobject_cast<QComboBox*>(e->parentWidget())) continue;
      EXPECT_FALSE(QAccessible::queryAccessibleInterface(e)->text(QAccessible::Name).isEmpty())
          << f.windowTitle().toStdString() << " " << e->text().toStdString();
    }
  };
  check(*shown(openKontrolaUlaza(*store, GLO)));
  check(*shown(openNewPreuzmiPodatke(*store, GLO)));
}

// Without the authorised person both windows say so once they can be
// seen, and leave their fields without defaults.
TEST_F(ImportWindows, WithoutTheAuthorisedPersonTheWindowsSaySo) {
  {
    File<APLPARAM> apl(*store);
    apl.open();
    apl.rec.RB = 1;
    ASSERT_FALSE(apl.get("KEYRB"));
    apl.rec.JMBG = "1111111111111";
    ASSERT_FALSE(apl.put());
  }
  struct Case {
    RecordForm* (*open)(DataStore&, Globals&, QWidget*);
    const char* message;
  } cases[] = {
      {openKontrolaUlaza, "Ispravite podatke o ovlaštenoj osobi.| Ispravak izvršite kroz Servisi/Aplikacijski parametri"},
      {openNewPreuzmiPodatke,
       "Obavezno ispravite podatke o ovlaštenoj osobi. | Izmjenu izvršite kroz Servisi/Aplikacijski parametri"},
  };
  for (const Case& c : cases) {
    messages.clear();
    auto f = shown(c.open(*store, GLO, nullptr));
    QApplication::processEvents();
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_EQ(edit(*f, "OBRGODINA")->text(), "0000");
    EXPECT_EQ(edit(*f, "DATOTEKA")->text(), "");
  }
}

// A payroll file of a million lines is counted in full, not in "#####".
TEST_F(ImportWindows, TheResultWindowShowsTheCountsOfALargeFile) {
  QWidget parent;
  ImportResult r;
  r.read = 1000000;
  r.accepted = 999666;
  r.marked = 334;
  RecordForm* shown = openIzvjesce(*store, r, &parent);
  auto v = values(*shown);
  EXPECT_EQ(v["PROCITANO"], "1000000");
  EXPECT_EQ(v["ISPRAVNO"], "999666");
  EXPECT_EQ(v["UPOZORENJA"], "334");
}

// The menu opens the windows in the frame; Zatvori closes a process
// window's child window with it.
TEST_F(ImportWindows, TheMenuOpensTheWindows) {
  MainFrame frame(*store);
  test::registerAndShow(frame);
  struct Item {
    const char* text;
    const char* title;
  } items[] = {
      {"&3. Kontrola ulazne datoteke", "Kontrola ulaznih podataka"},
      {"&4. Pregled grešaka i upozorenja", "Pregled uočenih grešaka"},
      {"&3. Preuzimanje podataka", "Formiranje obrazaca K-Dm na temelju preuzetih podataka"},
  };
  for (const Item& i : items) {
    QAction* item = test::menuItem(frame, QString::fromUtf8(i.text));
    ASSERT_TRUE(item) << i.text;
    item->trigger();
    QMdiSubWindow* sub = test::active(frame);
    ASSERT_TRUE(sub) << i.text;
    EXPECT_EQ(sub->widget()->windowTitle(), QString::fromUtf8(i.title));
    if (auto* form = qobject_cast<RecordForm*>(sub->widget())) {
      QTest::keyClick(form, Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_TRUE(test::children(frame).isEmpty()) << i.text;
    } else {
      sub->close();
    }
  }
  EXPECT_EQ(messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kdm::ui
