// Drop lists over a code table: a list showing the codes it stores takes a
// typed code, one declared choice-only and a list of names only choose.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "register/register_fixture.h"
#include "ui/record_form.h"

namespace kdm::ui {
namespace {

using namespace test;

struct DropLists : RegisterStore {};

TEST_F(DropLists, OnlyACodeListThatIsNotChoiceOnlyTakesATypedCode) {
  struct Case {
    const char* what;
    CodeList codes;
    bool typed;
    const char* shown;        // the field as the form opens on type "01"
    const char* description;  // beside it
  } cases[] = {
      {"codes", {"TBVRSOBV", "KEYSIFRA", "SIFRA", "SIFRA", "SKROPIS"}, true, "01", "Pravna osoba (poslodavac)"},
      {"choice-only codes",
       {"TBVRSOBV", "KEYSIFRA", "SIFRA", "SIFRA", "SKROPIS", true},
       false,
       "01  Pravna osoba (poslodavac)",
       ""},
      {"names", {"TBVRSOBV", "KEYSIFRA", "SKROPIS", "SIFRA"}, false, "Pravna osoba (poslodavac)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormDecl d;
    d.label = "TBPOSLOD";
    FormField type{QStringLiteral("&Vrsta"), "VRSTOBVEZNIKA", "s2"};
    type.kind = FieldKind::DropList;
    type.codes = c.codes;
    d.fields = {type, {QStringLiteral("&Naziv"), "NAZIV", "s50"}};
    Record rec(*findLabel("TBPOSLOD"));
    rec.setText(rec.index("VRSTOBVEZNIKA"), "01");
    RecordForm f(*store, d, Request::Change, rec);
    f.show();
    QApplication::setActiveWindow(&f);
    auto* combo = qobject_cast<QComboBox*>(f.fieldWidget("VRSTOBVEZNIKA"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->isEditable(), c.typed);
    EXPECT_EQ(combo->currentText().toStdString(), c.shown);
    EXPECT_EQ(f.description("VRSTOBVEZNIKA").toStdString(), c.description);

    // Keys typed into a list that only chooses pick an item, never a text.
    combo->setFocus();
    if (c.typed) combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "05");
    QTest::keyClick(combo, Qt::Key_Tab);
    const std::string taken = f.record().text(f.record().index("VRSTOBVEZNIKA"));
    if (c.typed) {
      EXPECT_EQ(taken, "05");
      EXPECT_EQ(f.description("VRSTOBVEZNIKA").toStdString(), "Obrtnik - osiguranik za sebe");
    } else {
      EXPECT_NE(combo->currentText(), "05");
    }
  }
}

}  // namespace
}  // namespace kdm::ui
