/*
 * Drives a Stablo window built over a freshly seeded data directory, with two callbacks in place
 * of its actions: one records each Stablo::Request and then runs the continuation handed with it,
 * the other counts print calls. Tests press buttons found by their labels through w->button() and
 * move the cursor through w->tree(). They then check which branches are expanded, which items lead
 * to requests, the values left in GLO, the popup menu text and the names shown to assistive
 * technology.
 */
#include "controls/ui/stablo.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "data/seed.h"
#include "temp_dir.h"

namespace kdm {
namespace {

struct StabloWindow : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<DataStore> store;
  Globals GLO;
  // Every request the window makes, in order, stored as its int value so the tests can compare
  // with a plain vector.
  std::vector<int> requests;
  // While true, the request callback runs the window's continuation right away. Every test here
  // leaves it true.
  bool stores = true;
  int prints = 0;
  std::unique_ptr<Stablo> w;

  // Each setup call returns an error value that tests false on success, so ASSERT_FALSE stops the
  // test when seeding or opening fails.
  void SetUp() override {
    InitResult r;
    ASSERT_FALSE(initDataDirectory(dir.path(), r));
    ASSERT_FALSE(DataStore::open(dir.path(), false, store));
    w = std::make_unique<Stablo>(
        *store, GLO,
        [this](Stablo::Request request, std::function<void()> stored) {
          // The request is recorded before the continuation runs, so anything the continuation
          // sets off comes after it in the record.
          requests.push_back(request);
          if (stores) stored();
        },
        [this] { ++prints; });
    // The window has to be shown for the simulated clicks and key presses to be delivered.
    w->show();
  }
  // The third level of the first branch, which is the only level whose items lead to Change and
  // Delete requests.
  QTreeWidgetItem* firstBasis() { return w->tree()->topLevelItem(0)->child(0)->child(0); }
};

TEST_F(StabloWindow, OpensOnTheCollapsedObligorKinds) {
  EXPECT_EQ(w->windowTitle().toStdString(), Stablo::kCaption);
  // All ten obligor kinds are top-level items, and the test below checks each one.
  ASSERT_EQ(w->tree()->topLevelItemCount(), 10);
  EXPECT_EQ(w->tree()->topLevelItem(0)->text(0).toStdString(), "01 Pravna osoba (poslodavac)");
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(w->tree()->topLevelItem(i)->isExpanded());
  QTest::mouseClick(w->button("&Otvori sve"), Qt::LeftButton);
  EXPECT_TRUE(w->tree()->topLevelItem(0)->child(0)->isExpanded());
  QTest::mouseClick(w->button("&Skupi sve"), Qt::LeftButton);
  EXPECT_FALSE(w->tree()->topLevelItem(0)->isExpanded());
  // Plus and minus open and close the current branch.
  w->tree()->setCurrentItem(w->tree()->topLevelItem(1));
  // The keys are sent to a button, not to the tree. The window still acts on the tree's current
  // item.
  QTest::keyClick(w->button("&Dodaj"), Qt::Key_Plus);
  EXPECT_TRUE(w->tree()->topLevelItem(1)->isExpanded());
  QTest::keyClick(w->button("&Dodaj"), Qt::Key_Minus);
  EXPECT_FALSE(w->tree()->topLevelItem(1)->isExpanded());
}

TEST_F(StabloWindow, OnlyALevelThreeItemOpensTheControlRow) {
  // With a top-level item current, Change and Delete must make no request at all.
  w->tree()->setCurrentItem(w->tree()->topLevelItem(0));
  QTest::mouseClick(w->button("&Promijeni"), Qt::LeftButton);
  QTest::mouseClick(w->button("&Obriši"), Qt::LeftButton);
  EXPECT_TRUE(requests.empty());

  w->tree()->setCurrentItem(firstBasis());
  QTest::mouseClick(w->button("&Promijeni"), Qt::LeftButton);
  ASSERT_EQ(requests, std::vector<int>{Stablo::Change});
  // After a Change, the three GLO strings joined together read "010111". Delete and Insert later
  // leave them empty.
  EXPECT_EQ(GLO.VO + GLO.VrsUpl + GLO.OsnovObr, "010111");
  // The tree was reloaded and the cursor is back on the item.
  EXPECT_EQ(w->tree()->currentItem()->text(0).toStdString(), "11 11 - Radni odnos kod pravne osobe");

  QTest::mouseClick(w->button("&Obriši"), Qt::LeftButton);
  QTest::mouseClick(w->button("&Dodaj"), Qt::LeftButton);
  // Delete and Insert are recorded in the order pressed, after the earlier Change.
  EXPECT_EQ(requests, (std::vector<int>{Stablo::Change, Stablo::Delete, Stablo::Insert}));
  EXPECT_EQ(GLO.VO + GLO.VrsUpl + GLO.OsnovObr, "");
  // Printing goes through its own callback and adds nothing to requests.
  QTest::mouseClick(w->button("&Ispiši"), Qt::LeftButton);
  EXPECT_EQ(prints, 1);
}

TEST_F(StabloWindow, PopupMenuAndNamesForAssistiveTechnology) {
  QStringList texts;
  // Separators are written as "-" and every entry is joined with '|' to match Stablo::kPopup.
  for (QAction* a : w->popup()->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts.join('|').toStdString(), Stablo::kPopup);
  for (const char* label : {"&Dodaj", "&Promijeni", "&Obriši", "&Ispiši", "&Otvori sve", "&Skupi sve", "&Zatvori"}) {
    QPushButton* b = w->button(QString::fromUtf8(label));
    ASSERT_NE(b, nullptr) << label;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    // The accessible name is the button label with its '&' mnemonic marker removed.
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), QString::fromUtf8(label).remove('&').toStdString());
  }
}

}  // namespace
}  // namespace kdm
