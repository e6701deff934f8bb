// The forming window driven as a user drives it: the obligor and the type
// chosen in drop lists, the period typed, the delivery clicked, then
// "&Obrada obveznika" running on its worker thread; page A, the copy
// window and the collective file reached from it see what was formed.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/ui/frame_fixture.h"
#include "forms/form_creation.h"
#include "forms/ui/form_windows.h"
#include "forms/ui/page_a_windows.h"
#include "platform/files.h"
#include "platform/hash.h"
#include "register/register_fixture.h"
#include "ui/background_run.h"
#include "print/preview_capture.h"

namespace kdm::ui {

using namespace test;

class FormingWindow : public RegisterStore {
 protected:
  std::vector<std::string> messages;
  std::vector<std::string> statuses;
  std::unique_ptr<RecordForm> form;
  std::string outDir;

  void SetUp() override {
    RegisterStore::SetUp();
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
    WindowReporter::setQuestionHook([](QWidget*, const QString&) { return true; });
    outDir = dir.file("izlaz");
    std::filesystem::create_directory(outDir);
    setParameters("1234567890125");
  }
  void TearDown() override {
    releaseRuns();
    unsetenv("KDM_FAULT");
    unsetenv("KDM_FAULT_PAUSE");
    unsetenv("KDM_FAULT_TRACE");
    form.reset();
    WindowReporter::setMessageHook({});
    WindowReporter::setQuestionHook({});
    RegisterStore::TearDown();
  }

  void setParameters(const char* jmbg) {
    File<APLPARAM> apl(*store);
    ASSERT_FALSE(apl.open());
    apl.rec.RB = 1;
    ASSERT_FALSE(apl.get("KEYRB"));
    apl.rec.JMBG = jmbg;
    apl.rec.IZLAZDIR = outDir;
    ASSERT_FALSE(apl.put());
  }
  void obligor(std::int16_t nr, const char* name, const char* type, std::int16_t lastSequence = 0) {
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open());
    pos.rec.REDBROJ = nr;
    pos.rec.NAZIV = name;
    pos.rec.ADRESA = "Ilica 1, Zagreb";
    pos.rec.VRSTOBVEZNIKA = type;
    pos.rec.MB01 = kMb1;
    pos.rec.MB02 = "0000";
    pos.rec.JMBG = "0000000000000";
    pos.rec.IDENTIFIKATOR = lastSequence;
    ASSERT_FALSE(pos.add());
  }
  void setLastSequence(std::int16_t nr, std::int16_t sequence) {
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open());
    pos.rec.REDBROJ = nr;
    ASSERT_FALSE(pos.get("KEYREDBROJ"));
    pos.rec.IDENTIFIKATOR = sequence;
    ASSERT_FALSE(pos.put());
  }
  std::int16_t lastSequence(std::int16_t nr) {
    File<TBPOSLOD> pos(*store);
    pos.open();
    pos.rec.REDBROJ = nr;
    EXPECT_FALSE(pos.get("KEYREDBROJ"));
    return pos.rec.IDENTIFIKATOR;
  }
  // `count` May 2005 rows of obligor `nr`, two rows a person, numbered on
  // from `first`.
  void rows(std::int16_t nr, int count, const char* gross = "100.00", int first = 0) {
    Transaction tx(store->db());
    File<TBZAPOSL> rad(*store);
    ASSERT_FALSE(rad.open());
    for (int i = first; i < first + count; ++i) {
      rad.rec = TBZAPOSL{};
      rad.rec.REDBROJ = nr;
      rad.rec.JMBG = std::to_string(1000000000000L + i / 2);
      rad.rec.PREZIME = "Šimić Ivan " + std::to_string(i);
      rad.rec.OPCINA = "1333";
      rad.rec.VRSTAUPLA = "01";
      rad.rec.CLANDN = "D";
      rad.rec.OSNOVA1 = "11";
      rad.rec.GODOBRA = 2005;
      rad.rec.MJEOBRA = 5;
      rad.rec.ODDANA = static_cast<std::int16_t>(i % 2 ? 16 : 1);
      rad.rec.DODANA = static_cast<std::int16_t>(i % 2 ? 31 : 15);
      rad.rec.IZNOS7 = rad.rec.IZNOS8 = dec(gross);
      ASSERT_FALSE(rad.add());
    }
    ASSERT_FALSE(tx.commit());
  }

  void open() {
    form.reset(openNewFormObrazac(*store, GLO));
    ASSERT_TRUE(form);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(form->findChild<QStatusBar*>(), &QStatusBar::messageChanged,
                     [this](const QString& t) { if (!t.isEmpty()) statuses.push_back(t.toStdString()); });
    form->show();
    QApplication::setActiveWindow(form.get());
  }
  QLineEdit* edit(const char* field) { return qobject_cast<QLineEdit*>(form->fieldWidget(field)); }
  // A field without a prompt, by the name a screen reader gives it.
  QLineEdit* named(const char* name) {
    for (auto* e : form->findChildren<QLineEdit*>())
      if (e->accessibleName() == QString::fromUtf8(name)) return e;
    ADD_FAILURE() << name;
    return nullptr;
  }
  void type(const char* field, const char* text) {
    QLineEdit* e = edit(field);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  void choose(const char* field, const char* typed) {
    auto* combo = qobject_cast<QComboBox*>(form->fieldWidget(field));
    combo->setFocus();
    QTest::keyClicks(combo, typed);
  }
  QRadioButton* radio(const char* text) {
    for (auto* b : form->findChildren<QRadioButton*>())
      if (b->text() == QString::fromUtf8(text)) return b;
    ADD_FAILURE() << text;
    return nullptr;
  }
  // The obligor, type 01 and the whole of May 2005, as typed.
  void fill(const char* obligorName, const char* delivery) {
    choose("FIRMA", obligorName);
    choose("VRSUPL", "01");
    type("OBRMJESEC", "5");
    type("DANOD", "1");
    type("DANDO", "31");
    edit("DATSLANJA")->setFocus();
    radio(delivery)->click();
  }
  // "&Obrada obveznika", until the run ends.
  void process() {
    form->okButton()->click();
    if (form->isRunning()) form->backgroundRun()->waitForEnd();
  }
  // The copy window that opened over the forming window, naming `file`,
  // closed.
  bool closeCopyWindow(const std::string& file) {
    for (auto* d : form->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
      if (!d->isVisible() || d->windowTitle() != "Upozorenje") continue;
      bool named = false;
      for (auto* label : d->findChildren<QLabel*>())
        named = named || label->text().contains(QString::fromStdString(file));
      d->close();
      return named;
    }
    return false;
  }
  TBOBRAZA pageA(const std::string& konVeza) {
    File<TBOBRAZA> a(*store);
    a.open();
    a.rec.KONVEZA = konVeza;
    EXPECT_FALSE(a.get("KEYIDENTIKATOR")) << konVeza;
    return a.rec;
  }
  std::int64_t count(const char* label) {
    RecordFile f(*store, label);
    f.open();
    return f.count();
  }
  // Every record of `label` with its rowid, in physical order: a row
  // deleted and written again differs from the row kept.
  std::vector<std::string> dump(const char* label) {
    std::vector<std::string> rows;
    RecordFile f(*store, label);
    EXPECT_FALSE(f.open());
    f.set(static_cast<const KeyDef*>(nullptr));
    Record r = f.blank();
    while (!f.next(r)) {
      std::string row = std::to_string(r.rowid);
      for (int i = 0; i < r.size(); ++i) row += "|" + r.format(i);
      rows.push_back(row);
    }
    return rows;
  }
  // The fault hook holds every run at `point` until releaseRuns().
  void holdRunsAt(const std::string& point) {
    setenv("KDM_FAULT", (point + ":pause").c_str(), 1);
    setenv("KDM_FAULT_PAUSE", dir.file("pause").c_str(), 1);
    setenv("KDM_FAULT_TRACE", dir.file("trace").c_str(), 1);
    std::ofstream(dir.file("pause")).put('\n');
    std::filesystem::remove(dir.file("trace"));
  }
  void releaseRuns() { std::filesystem::remove(dir.file("pause")); }
  bool reached(const std::string& point) {
    std::ifstream trace(dir.file("trace"));
    for (std::string line; std::getline(trace, line);)
      if (line == point) return true;
    return false;
  }
  // Every file of the output directory with its bytes.
  std::map<std::string, std::string> delivered() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(outDir)) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
};

// One obligor, single delivery: the status line follows the run, the bar
// fills, the form and its file are there with the control number, the
// copy window offers the file just formed, and "&Provjera obrade za
// obveznika" opens page A with the totals and the control number.
TEST_F(FormingWindow, FormsOneObligorAndShowsItsPageA) {
  obligor(1, "Alfa d.o.o.", "01");
  rows(1, 12);
  open();
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_EQ(edit("OBRGODINA")->text(), "2005");
  EXPECT_EQ(edit("DATSLANJA")->text(), "15.06.2005");
  EXPECT_EQ(edit("ISPISKB")->text(), "D");
  fill("Alfa", kSingleDelivery);
  EXPECT_EQ(named("Redni broj obveznika")->text(), "001");
  EXPECT_EQ(edit("ZADBROJ")->text(), "001");
  EXPECT_EQ(edit("MJISPLATE")->text(), "05");  // follows the month left
  EXPECT_FALSE(form->fieldWidget("IZBORPOSLA")->isVisible());
  auto* bar = form->findChild<QProgressBar*>();
  int highest = 0;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { highest = std::max(highest, v); });
  process();
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);

  const std::string file = joinPath(outDir, "F0015001.TXT");
  EXPECT_EQ(GLO.Status, 2);
  EXPECT_EQ(GLO.ImeDatoteke, file);
  EXPECT_EQ(count("TBOSIGUR"), 12);
  const TBOBRAZA a = pageA("001500101");
  EXPECT_EQ(a.KONZNAK, controlNumber(*doSHAOnFile(file)));
  const std::string last = "OBVEZNIK JE USPJEŠNO OBRAĐEN-" + file;
  for (const std::string& s : {std::string("Radim. Strpite se.."), std::string("Obrađeno    10"),
                               std::string("1. dio obrade završena. Formiram SHA broj"), last})
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), s), statuses.end()) << s;
  EXPECT_EQ(statuses.back(), last);
  EXPECT_EQ(highest, bar->maximum());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(form->okButton()->isEnabled());
  // The copy window offers the file just formed.
  EXPECT_TRUE(closeCopyWindow(file));

  form->ownButton(QStringLiteral("&Provjera obrade za obveznika"))->click();
  RecordForm* page = nullptr;
  for (auto* f : form->findChildren<RecordForm*>(Qt::FindDirectChildrenOnly))
    if (f->isVisible() && f->windowTitle() == "Obrazac K-D (stranica A)") page = f;
  ASSERT_TRUE(page);
  auto shown = [page](const char* field) { return qobject_cast<QLineEdit*>(page->fieldWidget(field))->text(); };
  EXPECT_EQ(shown("IDENTIFIKATOR"), "5001");
  EXPECT_EQ(shown("BROJOSIG"), "6");
  EXPECT_EQ(shown("BROJSTRANA"), "1");
  EXPECT_EQ(shown("IZNOS7"), "1.200,00");
  EXPECT_EQ(shown("IZNOS9"), "0,00");
  EXPECT_EQ(shown("KONZNAK"), QString::fromStdString(a.KONZNAK));
  EXPECT_FALSE(page->okButton()->isVisible());
  {
    test::PreviewCapture printed;
    page->ownButton(QStringLiteral("Stranica &A"))->click();
    page->ownButton(QStringLiteral("A bez HASH"))->click();
    page->ownButton(QStringLiteral("Stranica B-2"))->click();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(printed.jobs.size(), 3u);
    EXPECT_EQ(printed.pagesA(0).at(0).control[0], a.KONZNAK.substr(0, 10));
    EXPECT_EQ(printed.pagesA(0).at(0).pages, "     ");
    EXPECT_EQ(printed.pagesA(1).at(0).control[0], std::string(10, ' '));
    EXPECT_EQ(printed.pagesA(1).at(0).pages, "00001");
    auto rows = printed.rowsB(2).rows;
    ASSERT_EQ(rows.size(), 12u);
    // Six persons, each numbered on the first of their two rows.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const PageBRow& r) { return !r.filler && r.number != "    "; }), 6);
  }
  EXPECT_EQ(GLO.MbObveznika, std::string(kMb1) + " ");
  page->close();

  // Another sequence number finds no form.
  messages.clear();
  type("ZADBROJ", "2");
  form->ownButton(QStringLiteral("&Provjera obrade za obveznika"))->click();
  EXPECT_EQ(messages, std::vector<std::string>{"Nema obrasca broj 5002 za firmu 001"});
}

// Two obligors into one collective file: after the first the window stays
// with "Dodaj u file", the list of the submission holds both, and
// "&Odredi zbirni HASH" gives both forms the control number of VALTA.RM0.
TEST_F(FormingWindow, FormsACollectiveFileOfTwoObligors) {
  obligor(1, "Alfa d.o.o.", "01");
  obligor(2, "Beta d.o.o.", "01");
  rows(1, 2);
  rows(2, 3, "200.00");
  open();
  fill("Alfa", kCollectiveDelivery);
  ASSERT_TRUE(form->fieldWidget("IZBORPOSLA")->isVisible());
  EXPECT_TRUE(radio(kNewFile)->isChecked());
  process();
  EXPECT_EQ(GLO.Status, 2);
  EXPECT_TRUE(closeCopyWindow(joinPath(outDir, "F0015001.TXT")));
  EXPECT_TRUE(radio(kAddToFile)->isChecked());
  EXPECT_FALSE(radio(kNewFile)->isEnabled());
  EXPECT_FALSE(radio(kSingleDelivery)->isEnabled());

  // A pause, as a user makes: the drop list no longer adds to what was typed before.
  QTest::qWait(QApplication::keyboardInputInterval() + 100);
  choose("FIRMA", "Beta");
  EXPECT_EQ(named("Redni broj obveznika")->text(), "002");
  process();
  EXPECT_EQ(GLO.Status, 2);
  EXPECT_TRUE(closeCopyWindow(joinPath(outDir, "F0025001.TXT")));
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_EQ(count("TBTMPDAT"), 2);

  form->ownButton(QStringLiteral("Obrađeni obveznici"))->click();
  auto lists = form->findChildren<ListWindow*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->model()->rowCount(), 2);
  lists[0]->close();

  form->ownButton(QStringLiteral("&Odredi zbirni HASH"))->click();
  if (form->isRunning()) form->backgroundRun()->waitForEnd();
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  ASSERT_EQ(GLO.Status, 2);
  const std::string rm0 = joinPath(outDir, "VALTA.RM0");
  const std::string number = controlNumber(*doSHAOnFile(rm0));
  EXPECT_EQ(pageA("001500101").KONZNAK, number);
  EXPECT_EQ(pageA("002500101").KONZNAK, number);
  // The copy window of the collective file.
  EXPECT_EQ(GLO.ImeDatoteke, rm0);
  EXPECT_TRUE(closeCopyWindow(rm0));
}

// Refused before anything is written: the placeholder MBG of the
// authorised person (already when the window opens), and sequence 50 of
// an obligor of type 30, with the cursor back in "Identifikator".
TEST_F(FormingWindow, RefusalsBeforeProcessingChangeNothing) {
  obligor(30, "Gama", "30", 49);
  rows(30, 2);
  const std::string placeholder =
      "Obavezno ispravite podatke o ovlaštenoj osobi. | Izmjenu izvršite kroz Servisi/Aplikacijski parametri";
  struct {
    bool placeholderMbg;
    std::vector<std::string> messages;
    const char* focused;
  } cases[] = {
      {true, {placeholder, placeholder}, nullptr},
      {false, {"Za VOB=30 red. broj unutar indetifikatora mora biti <50"}, "ZADBROJ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placeholderMbg);
    messages.clear();
    setParameters(c.placeholderMbg ? kPlaceholderJmbg : "1234567890125");
    GLO = Globals();
    open();
    if (c.placeholderMbg) {
      EXPECT_EQ(messages, std::vector<std::string>{placeholder});
      EXPECT_EQ(edit("OBRGODINA")->text(), "0000");  // nothing filled in
      type("OBRGODINA", "2005");
    }
    fill("Gama", kSingleDelivery);
    EXPECT_EQ(edit("ZADBROJ")->text(), "050");
    process();
    QApplication::processEvents();
    EXPECT_EQ(messages, c.messages);
    if (c.focused) {
      EXPECT_EQ(QApplication::focusWidget(), form->fieldWidget(c.focused));
    }
    EXPECT_NE(GLO.Status, 2);
    EXPECT_EQ(count("TBOSIGUR"), 0);
    EXPECT_EQ(count("TBOBRAZA"), 0);
    EXPECT_TRUE(delivered().empty());
    form.reset();
  }
}

// Closing the window while a long run goes asks first. The run forms an
// earlier form again from more rows; it is held just before its file is
// staged, when it has deleted the old page-B rows, written the new ones,
// rewritten page A and raised the obligor's sequence number. Yes stops it
// there: the store, the globals and the output directory stay as they
// were. No, in the run after, lets it go on and form the form.
TEST_F(FormingWindow, ClosingDuringARunAsksAndStopsItCleanly) {
  obligor(1, "Alfa d.o.o.", "01");
  rows(1, 1000);
  {
    CollectingReporter quiet;
    GLO.IzborPosla = kNewFile;
    ASSERT_TRUE(openFormCreation(GLO, *store, quiet));
    ASSERT_TRUE(chooseObligor(GLO, *store, 1, quiet));
    GLO.VrsUpl = "01";
    GLO.ObrMjesec = GLO.MjIsplate = 5;
    GLO.DanOd = 1;
    GLO.DanDo = 31;
    ASSERT_TRUE(processObligor(GLO, *store, DeliveryMode::Single, quiet));
  }
  rows(1, 500, "100.00", 1000);
  setLastSequence(1, 0);  // as if edited back, so the run raises it
  const char* const tables[] = {"TBOBRAZA", "TBOSIGUR", "TBPOSLOD", "TBTMPDAT"};
  std::map<std::string, std::vector<std::string>> storeBefore;
  for (const char* t : tables) storeBefore[t] = dump(t);
  ASSERT_EQ(storeBefore["TBOSIGUR"].size(), 1000u);
  ASSERT_EQ(storeBefore["TBTMPDAT"].size(), 1u);
  const auto filesBefore = delivered();
  const std::string file = joinPath(outDir, "F0015001.TXT");
  ASSERT_EQ(filesBefore.size(), 1u);

  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop);
    holdRunsAt("run.stage");
    std::vector<QString> asked;
    WindowReporter::setQuestionHook([&](QWidget*, const QString& q) {
      asked.push_back(q);
      // Released only once the answer has taken effect.
      QTimer::singleShot(0, [this] { releaseRuns(); });
      return stop;
    });
    GLO.Status = 0;
    statuses.clear();
    open();
    fill("Alfa", kSingleDelivery);
    type("ZADBROJ", "1");  // the same form again
    form->okButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached("run.stage"); }, 30000));
    const bool closed = form->close();
    if (form->isRunning()) form->backgroundRun()->waitForEnd();
    QApplication::processEvents();
    EXPECT_EQ(asked, std::vector<QString>{QString::fromUtf8(kStopRunQuestion)});
    EXPECT_EQ(closed, stop);
    EXPECT_EQ(form->isVisible(), !stop);
    // What it had changed when it was asked.
    for (const char* s : {"Brišem 5001 MB 1000000000000", "Obrađeno  1500", "1. dio obrade završena. Formiram SHA broj"})
      EXPECT_NE(std::find(statuses.begin(), statuses.end(), s), statuses.end()) << s;
    if (stop) {
      EXPECT_EQ(statuses.back(), kRunCancelled);
      EXPECT_NE(GLO.Status, 2);
      for (const char* t : tables) EXPECT_EQ(dump(t), storeBefore[t]) << t;
      EXPECT_EQ(delivered(), filesBefore);
    } else {
      EXPECT_EQ(GLO.Status, 2);
      EXPECT_TRUE(closeCopyWindow(file));
      EXPECT_EQ(count("TBOSIGUR"), 1500);
      const TBOBRAZA a = pageA("001500101");
      EXPECT_EQ(a.BROJOSIG, 750);
      EXPECT_EQ(a.KONZNAK, controlNumber(*doSHAOnFile(file)));
      EXPECT_EQ(lastSequence(1), 1);
      const auto files = delivered();
      EXPECT_EQ(files.size(), 1u);  // no staged copy left behind
      EXPECT_NE(files.at("F0015001.TXT"), filesBefore.at("F0015001.TXT"));
    }
    form.reset();
  }
}

// "Pregled slanja u VALTA": both orders with their locators, "&Otvori" on
// page A and from there its page-B rows in both orders and one row;
// "&Obriši" after the question deletes the form with its rows only.
TEST_F(FormingWindow, TheListOfFormsOpensPageAAndDeletesAFormWithItsRows) {
  obligor(1, "Beta d.o.o.", "01");
  obligor(2, "Alfa d.o.o.", "01");
  rows(1, 13);
  rows(2, 3);
  for (std::int16_t nr : {1, 2}) {
    CollectingReporter quiet;
    ASSERT_TRUE(openFormCreation(GLO, *store, quiet));
    ASSERT_TRUE(chooseObligor(GLO, *store, nr, quiet));
    GLO.VrsUpl = "01";
    GLO.ObrMjesec = 5;
    GLO.DanOd = 1;
    GLO.DanDo = 31;
    ASSERT_TRUE(processObligor(GLO, *store, DeliveryMode::Single, quiet)) << testing::PrintToString(quiet.messages);
  }
  std::unique_ptr<ListWindow> list(openBrowseTBOBRAZACA(*store, GLO));
  list->setAttribute(Qt::WA_DeleteOnClose, false);
  list->show();
  QApplication::setActiveWindow(list.get());
  EXPECT_EQ(list->windowTitle(), "Pregled slanja podataka u Valta");
  ASSERT_EQ(list->model()->rowCount(), 2);
  auto cell = [&](int row, int column) { return list->model()->data(list->model()->index(row, column)).toString(); };
  EXPECT_EQ(cell(0, 1), "0015001");
  EXPECT_EQ(cell(0, 5).trimmed(), "7");
  EXPECT_EQ(cell(0, 6).trimmed(), "2");
  EXPECT_EQ(cell(0, 7).trimmed(), "1300.00");
  list->locate(QStringLiteral("0025"));
  EXPECT_EQ(list->currentRow(), 1);
  list->tabBar()->setCurrentIndex(1);
  EXPECT_EQ(cell(0, 0), "Alfa d.o.o.");
  EXPECT_EQ(list->currentRow(), 0);  // the highlighted form stays highlighted
  list->locate(QStringLiteral("Be"));
  EXPECT_EQ(list->currentRow(), 1);

  list->button(ListAction::Change)->click();
  EXPECT_EQ(GLO.KonVeza, "001500101");
  EXPECT_EQ(GLO.ObrMjesec, 5);
  auto pages = list->findChildren<RecordForm*>();
  ASSERT_EQ(pages.size(), 1u);
  RecordForm* page = pages[0];
  QApplication::setActiveWindow(page);
  EXPECT_EQ(qobject_cast<QLineEdit*>(page->fieldWidget("NAZIV"))->text(), "Beta d.o.o.");
  EXPECT_EQ(qobject_cast<QLineEdit*>(page->fieldWidget("BROJSTRANA"))->text(), "2");
  page->ownButton(QStringLiteral("&Pregled"))->click();
  auto bLists = page->findChildren<ListWindow*>();
  ASSERT_EQ(bLists.size(), 1u);
  ListWindow* b = bLists[0];
  EXPECT_EQ(b->windowTitle(), "IV. PODACI PO OSIGURANICIMA (obrazac K Dm - strana B)");
  EXPECT_TRUE(b->isWindow());
  EXPECT_EQ(b->model()->rowCount(), 13);
  EXPECT_EQ(b->button(ListAction::Add), nullptr);
  EXPECT_EQ(b->button(ListAction::Remove), nullptr);
  b->locate(QStringLiteral("1000000000003"));
  EXPECT_EQ(b->currentRow(), 6);
  b->tabBar()->setCurrentIndex(1);
  EXPECT_EQ(b->model()->rowCount(), 13);  // this form's rows only, by name
  b->locate(QString::fromUtf8("Šimić Ivan 12"));
  ASSERT_TRUE(b->current());
  EXPECT_EQ(b->current()->text(b->current()->index("PREZIME")), "Šimić Ivan 12");
  b->button(ListAction::Change)->click();
  auto rowViews = b->findChildren<RecordForm*>();
  ASSERT_EQ(rowViews.size(), 1u);
  EXPECT_EQ(rowViews[0]->windowTitle(), "Pregled podataka");
  rowViews[0]->close();
  b->close();
  page->close();

  // "No" keeps the form; "yes" deletes it with its rows.
  for (bool yes : {false, true}) {
    WindowReporter::setQuestionHook([yes](QWidget*, const QString& q) {
      EXPECT_EQ(q, QString::fromUtf8(kDeleteQuestion));
      return yes;
    });
    list->button(ListAction::Remove)->click();
    EXPECT_EQ(count("TBOBRAZA"), yes ? 1 : 2);
    EXPECT_EQ(count("TBOSIGUR"), yes ? 3 : 16);
  }
  EXPECT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(cell(0, 0), "Alfa d.o.o.");
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

// The frame's menu opens both windows; "&Zatvori" of the forming window
// closes its child window.
// In the frame the toolbar's help shows the forming window's own topic,
// its "&Uputa za obradu" the processing topic.
TEST_F(FormingWindow, TheWindowsHelpIsTheDeliveryItsButtonsTheProcessing) {
  MainFrame frame(*store);
  registerAndShow(frame);
  QMdiSubWindow* sub = frame.startProcedure(QStringLiteral("NewFormObrazac"));
  ASSERT_TRUE(sub);
  auto* forming = qobject_cast<RecordForm*>(sub->widget());
  ASSERT_TRUE(forming);
  ASSERT_TRUE(frame.toolbarPressed(ToolbarButton::Help));
  EXPECT_EQ(frame.helpWindow()->browser()->source().toString(), QStringLiteral("qrc:/help/dostava.html"));
  ASSERT_TRUE(forming->helpButton());
  EXPECT_EQ(forming->helpButton()->text(), QStringLiteral("&Uputa za obradu"));
  forming->helpButton()->click();
  EXPECT_EQ(frame.helpWindow()->browser()->source().toString(), QStringLiteral("qrc:/help/obrada.html"));
}

TEST_F(FormingWindow, TheMenuOpensTheWindows) {
  MainFrame frame(*store);
  registerAndShow(frame);
  ASSERT_TRUE(menuItem(frame, "&2. Slanje podataka u VALTA"));
  menuItem(frame, "&2. Slanje podataka u VALTA")->trigger();
  auto* forming = activeWindow<RecordForm>(frame);
  ASSERT_TRUE(forming);
  EXPECT_EQ(forming->windowTitle(), "Formiranje obrazaca K-Dm");
  menuItem(frame, "&2. Pregled slanja u VALTA")->trigger();
  auto* list = activeWindow<ListWindow>(frame);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->windowTitle(), "Pregled slanja podataka u Valta");
  ASSERT_EQ(children(frame).size(), 2);
  forming->reject();
  QApplication::processEvents();
  EXPECT_EQ(children(frame).size(), 1);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

}  // namespace kdm::ui
