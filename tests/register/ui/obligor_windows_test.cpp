/*
 * Drives the obligor form and the obligor list through simulated keys and clicks, with
 * WindowReporter's message hook collecting messages instead of showing them. Forms come from
 * openBrowseZaposlenici, and the request in GLO.ZahtjevPoslodavca picks which one: 1 for a new
 * obligor, or 0 with GLO.Firma for a stored one. The tests type into fields, leave them, or press
 * Return or Esc. They then check the form's response, the messages, where the focus ends and what
 * the TBPOSLOD file holds.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "checks/checks.h"
#include "register/register_fixture.h"
#include "register/obligor.h"
#include "register/ui/obligor_windows.h"

namespace kdm::ui {

using namespace test;

// The obligor windows driven by keys, with messages collected instead of
// shown.
class ObligorWindows : public RegisterStore {
 protected:
  std::vector<std::string> messages;
  void SetUp() override {
    RegisterStore::SetUp();
    WindowReporter::setMessageHook([this](QWidget*, const QString& t) { messages.push_back(t.toStdString()); });
  }
  void TearDown() override {
    // The hook captures this, so it is cleared before the fixture goes away. Otherwise a later
    // window would write into a destroyed fixture.
    WindowReporter::setMessageHook({});
    RegisterStore::TearDown();
  }
  static QLineEdit* edit(RecordForm& f, const char* field) { return qobject_cast<QLineEdit*>(f.fieldWidget(field)); }
  static void type(RecordForm& f, const char* field, const char* text) {
    QLineEdit* e = edit(f, field);
    // selectAll makes the typed text replace what the field held.
    e->setFocus();
    e->selectAll();
    // Letters beyond Latin-1 as a keyboard sends them: a key event with text.
    for (QChar c : QString::fromUtf8(text)) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  static QComboBox* typeList(RecordForm& f) {
    return qobject_cast<QComboBox*>(f.fieldWidget("VRSTOBVEZNIKA"));
  }
  // Types over the obligor type's code, key by key.
  static void typeCode(RecordForm& f, const char* code) {
    QComboBox* c = typeList(f);
    ASSERT_TRUE(c && c->isEditable());
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c, code);
  }
  std::unique_ptr<RecordForm> newObligorForm() { return obligorForm(1); }
  std::unique_ptr<RecordForm> obligorForm(int request, int number = 0) {
    GLO.ZahtjevPoslodavca = static_cast<std::int16_t>(request);
    GLO.Firma = static_cast<std::int16_t>(number);
    std::unique_ptr<RecordForm> f(openBrowseZaposlenici(*store, GLO, out));
    // The unique_ptr owns the form. With delete-on-close, a Return or Esc that closes the form
    // would delete it under the pointer, and response() could no longer be read afterwards.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
  }
  // Every case saves under number 7, which is why each case first erases any obligor 7.
  void fill(RecordForm& f, const char* obligorType, const char* mb, const char* mbg) {
    typeCode(f, obligorType);
    type(f, "REDBROJ", "7");
    type(f, "NAZIV", "Obrt Šimić");
    type(f, "ADRESA", "Ilica 1, Zagreb");
    type(f, "KONTAKT", "Ana");
    type(f, "MB01", mb);
    type(f, "JMBG", mbg);
  }
};

TEST_F(ObligorWindows, EveryFieldIsNamedByItsPrompt) {
  auto f = newObligorForm();
  for (const FormField& d : browseZaposleniciDeclaration().fields) {
    QWidget* w = f->fieldWidget(d.field);
    ASSERT_TRUE(w) << d.field;
    QString want = d.sameRow ? d.accessibleName : QString(d.prompt).remove('&');
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), want) << d.field;
  }
}

TEST_F(ObligorWindows, SpremiSavesThroughTheRegisterAndRefusesWhatItRefuses) {
  // In order: type 17 with neither number saves. Type 01 with an MB starting with 9 and an MBG is
  // refused at MB01. Type 01 with an all-zeros MB and an MBG is refused at JMBG. Type 02 with the
  // same MB and MBG saves. Type 99 is refused at the type field.
  struct Case {
    const char* type;
    const char* mb;
    const char* mbg;
    const char* message;  // empty: saved
    const char* focus;
  } cases[] = {
      {"17", "", "", "", ""},
      {"01", kMb9, kMbg, "Greška. Nije dozvoljeno upisati MB i MBG, izuzev ako MB počinje sa 8 ili 9", "MB01"},
      {"01", "00000000", kMbg, "Za VOB=01 MBG se ne upisuje", "JMBG"},
      {"02", kMb9, kMbg, "", ""},
      {"99", kMb1, "", "Pogrešna vrsta obveznika. Ispravite !", "VRSTOBVEZNIKA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.mb + " " + c.mbg);
    {
      File<TBPOSLOD> pos(*store);
      ASSERT_FALSE(pos.open());
      pos.rec.REDBROJ = 7;
      // get returns false when obligor 7 is found. Erasing it lets the stored count at the end be
      // 1 or 0 for this case alone.
      if (!pos.get("KEYREDBROJ")) ASSERT_FALSE(pos.erase());
    }
    messages.clear();
    auto f = newObligorForm();
    fill(*f, c.type, c.mb, c.mbg);
    // Return is pressed from a plain text field, because in a code drop list Return can first be
    // taken by the list's completion.
    edit(*f, "KONTAKT")->setFocus();
    QTest::keyClick(f.get(), Qt::Key_Return);
    bool saved = std::string(c.message).empty();
    // A refusal leaves the form open with no response, and the cursor on the field the check
    // names.
    EXPECT_EQ(f->response(), saved ? Response::Completed : Response::None);
    EXPECT_EQ(messages, saved ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    if (!saved) EXPECT_EQ(QApplication::focusWidget(), f->fieldWidget(c.focus));
    auto stored = all<TBPOSLOD>("KEYREDBROJ");
    EXPECT_EQ(stored.size(), saved ? 1u : 0u);
    if (saved) EXPECT_EQ(stored[0].NAZIV, "Obrt Šimić");
  }
}

// The type shows as its code with the long description beside it; the
// open list offers each code with its description; a code typed in shows
// its own description and becomes the obligor's type.
TEST_F(ObligorWindows, TheTypeShowsItsCodeWithItsDescriptionBeside) {
  {
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open());
    primeNewObligor(pos.rec);
    pos.rec.REDBROJ = 7;
    pos.rec.NAZIV = "Obrt Šimić";
    pos.rec.ADRESA = "Ilica 1, Zagreb";
    pos.rec.KONTAKT = "Ana";
    pos.rec.MB01 = kMb9;
    pos.rec.JMBG = kMbg;
    pos.rec.VRSTOBVEZNIKA = "01";
    ASSERT_FALSE(pos.insert());
  }
  // Request 0 with number 7 opens the stored obligor rather than a new one.
  auto f = obligorForm(0, 7);
  ASSERT_TRUE(f);
  const std::string long01 = obligorTypeDescription(*store, "01"), long02 = obligorTypeDescription(*store, "02");
  ASSERT_FALSE(long01.empty());
  EXPECT_EQ(typeList(*f)->currentText(), "01");
  EXPECT_EQ(f->description("VRSTOBVEZNIKA").toStdString(), long01);
  // Each entry of the open list reads the code, two blanks, then the long description.
  EXPECT_EQ(typeList(*f)->model()->index(0, 0).data().toString().toStdString(), "01  " + long01);

  typeCode(*f, "02");
  QTest::keyClick(typeList(*f), Qt::Key_Tab);
  EXPECT_EQ(typeList(*f)->currentText(), "02");
  EXPECT_EQ(f->description("VRSTOBVEZNIKA").toStdString(), long02);
  // Leaving the type field with Tab has already put the code into GLO.VrsObv, before anything is
  // saved.
  EXPECT_EQ(GLO.VrsObv, "02");
  QTest::keyClick(f.get(), Qt::Key_Return);
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_EQ(f->response(), Response::Completed);
  EXPECT_EQ(all<TBPOSLOD>("KEYREDBROJ")[0].VRSTOBVEZNIKA, "02");
}

TEST_F(ObligorWindows, EscCancelsAndTextOutsideTheCodePageIsRefusedAsTyped) {
  auto f = newObligorForm();
  // Ж lies outside the code page and is dropped as it is typed; the blank before it stays.
  type(*f, "NAZIV", "Obrt Ж");
  EXPECT_EQ(edit(*f, "NAZIV")->text(), QString::fromUtf8("Obrt "));
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_EQ(f->response(), Response::Cancelled);
  EXPECT_TRUE(all<TBPOSLOD>("KEYREDBROJ").empty());
}

// Leaving a field runs its core check; a refusal shows the core's message
// and puts the cursor where the core says.
TEST_F(ObligorWindows, LeavingAFieldWithAFailingCheckReturnsToTheNamedField) {
  // MB01 gets a check of the test's own when it is left. The form is then built directly from this
  // changed declaration instead of through openBrowseZaposlenici.
  FormDecl d = browseZaposleniciDeclaration();
  for (FormField& f : d.fields)
    if (f.field == "MB01")
      f.onLeave = [this](const Record& r, Reporter& rep) {
        std::string mb = r.text(r.index("MB01"));
        // An empty MB passes; otherwise MbCheck decides, with true meaning accepted. "12345674"
        // fails, while kMb1 "12345679", differing only in its last digit, passes.
        if (mb.empty() || MbCheck(GLO, mb)) return true;
        rep.message("Pogrešan MB Firme");
        // The field is named with its file's prefix, and the form puts the cursor back there.
        rep.focus("POS:MB01");
        return false;
      };
  TBPOSLOD pos;
  primeNewObligor(pos);
  // The record takes the layout labelled TBPOSLOD, filled with the primed defaults of a new
  // obligor.
  Record rec(*findLabel("TBPOSLOD"));
  toRecord(pos, rec);
  RecordForm f(*store, d, Request::Insert, rec);
  f.show();
  QApplication::setActiveWindow(&f);
  type(f, "MB01", "12345674");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(messages, std::vector<std::string>{"Pogrešan MB Firme"});
  EXPECT_EQ(QApplication::focusWidget(), f.fieldWidget("MB01"));
  messages.clear();
  type(f, "MB01", kMb1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(messages.empty());
  EXPECT_NE(QApplication::focusWidget(), f.fieldWidget("MB01"));
}

TEST_F(ObligorWindows, BrowseFirmeListsInNumberOrderAndLocates) {
  // The obligors are inserted out of order, to show that the list orders them by number: 10, 20,
  // 30.
  for (int n : {30, 10, 20}) {
    TBPOSLOD p;
    primeNewObligor(p);
    p.REDBROJ = static_cast<std::int16_t>(n);
    p.NAZIV = "Obrt " + std::to_string(n);
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open());
    pos.rec = p;
    ASSERT_FALSE(pos.insert());
  }
  std::unique_ptr<ListWindow> w(openBrowseFirme(*store, GLO));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  ASSERT_EQ(w->model()->rowCount(), 3);
  EXPECT_EQ(w->model()->data(w->model()->index(0, 0)).toString(), "10");
  EXPECT_EQ(w->model()->headerData(4, Qt::Horizontal).toString(), "Naziv obveznika");
  QTest::keyClick(w->view(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(w->currentRow(), 2);
  // There is no obligor 15, so locate lands on the next number, 20, in row 1.
  w->locate("15");
  EXPECT_EQ(w->currentRow(), 1);
  QTest::keyClick(w->view(), Qt::Key_Delete);
  EXPECT_EQ(w->model()->rowCount(), 2);
  // After Delete, GLO.Firma holds the number of the row that was deleted.
  EXPECT_EQ(GLO.Firma, 20);
  QTest::keyClick(w->view(), Qt::Key_Home);
  QTest::keyClick(w->view(), Qt::Key_Return);  // Odaberi
  // Return on the first row chooses it: 10 goes into GLO.Firma, and the list hides.
  EXPECT_EQ(GLO.Firma, 10);
  EXPECT_FALSE(w->isVisible());
}

}  // namespace kdm::ui
