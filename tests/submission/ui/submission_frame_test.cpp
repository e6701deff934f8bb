// The forming and formal-check windows inside the frame: the copy window
// after forming, the reviews of a check and their row form open as children
// of the frame, each disabling only the window that opened it, while the
// menu opens other windows meanwhile; each keeps its place by its own name.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <filesystem>

#include "app/ui/frame_fixture.h"
#include "forms/ui/form_windows.h"
#include "register/register_fixture.h"
#include "ui/background_run.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {
namespace {

using namespace test;

class SubmissionInFrame : public InFrame<RegisterStore> {
 protected:
  void SetUp() override {
    InFrame::SetUp();
    const std::string outDir = dir.file("izlaz");
    std::filesystem::create_directory(outDir);
    File<APLPARAM> apl(*store);
    ASSERT_FALSE(apl.open());
    apl.rec.RB = 1;
    ASSERT_FALSE(apl.get("KEYRB"));
    apl.rec.JMBG = "1234567890125";
    apl.rec.IZLAZDIR = outDir;
    ASSERT_FALSE(apl.put());
    File<TBPOSLOD> pos(*store);
    ASSERT_FALSE(pos.open());
    pos.rec.REDBROJ = 1;
    pos.rec.NAZIV = "Alfa d.o.o.";
    pos.rec.ADRESA = "Ilica 1, Zagreb";
    pos.rec.VRSTOBVEZNIKA = "01";
    pos.rec.MB01 = kMb1;
    pos.rec.MB02 = "0000";
    pos.rec.JMBG = "0000000000000";
    ASSERT_FALSE(pos.add());
    File<TBZAPOSL> rad(*store);
    ASSERT_FALSE(rad.open());
    rad.rec.REDBROJ = 1;
    rad.rec.JMBG = kMbg;
    rad.rec.PREZIME = "Horvat Ana";
    rad.rec.OPCINA = "1333";
    rad.rec.VRSTAUPLA = "01";
    rad.rec.CLANDN = "D";
    rad.rec.OSNOVA1 = "11";
    rad.rec.GODOBRA = 2005;
    rad.rec.MJEOBRA = 5;
    rad.rec.ODDANA = 1;
    rad.rec.DODANA = 31;
    rad.rec.IZNOS7 = rad.rec.IZNOS8 = dec("100.00");
    ASSERT_FALSE(rad.add());
    openFrame();
  }

  // The windows of the frame that take input.
  std::vector<QString> usable() {
    std::vector<QString> titles;
    for (QMdiSubWindow* sub : children())
      if (sub->isEnabled()) titles.push_back(sub->widget()->windowTitle());
    return titles;
  }
  // Processes obligor 1 for May 2005 in the forming window, as typed.
  static void formMay(RecordForm& f) {
    auto* obligor = qobject_cast<QComboBox*>(f.fieldWidget("FIRMA"));
    obligor->setFocus();
    QTest::keyClicks(obligor, "Alfa");
    auto* type = qobject_cast<QComboBox*>(f.fieldWidget("VRSUPL"));
    type->setFocus();
    QTest::keyClicks(type, "01");
    for (auto [field, text] : {std::pair{"OBRMJESEC", "5"}, {"DANOD", "1"}, {"DANDO", "31"}}) {
      auto* e = qobject_cast<QLineEdit*>(f.fieldWidget(field));
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, text);
    }
    f.fieldWidget("DATSLANJA")->setFocus();
    for (auto* b : f.findChildren<QRadioButton*>())
      if (b->text() == QString::fromUtf8(kSingleDelivery)) b->click();
    f.okButton()->click();
    if (f.isRunning()) f.backgroundRun()->waitForEnd();
  }
};

TEST_F(SubmissionInFrame, TheCopyWindowTheReviewsAndTheirRowFormWaitOnlyForTheirCaller) {
  const QString forming = QStringLiteral("Formiranje obrazaca K-Dm");
  const QString checking = QStringLiteral("Formalne kontrole datoteke za Valta");
  const QString review = QStringLiteral("Pregled izlaznog sloga koji se dostavlja u Valta");
  const QString copy = QStringLiteral("Upozorenje");
  QMdiSubWindow* formingSub = chooseMenu("&2. Slanje podataka u VALTA");
  auto* formingWindow = widgetOf<RecordForm>(formingSub);
  ASSERT_TRUE(formingWindow);
  formMay(*formingWindow);
  ASSERT_EQ(frame->globals().Status, 2) << testing::PrintToString(messages);

  // The copy window of the run's end: a child, nothing modal.
  QMdiSubWindow* copySub = active();
  ASSERT_NE(copySub, formingSub);
  ASSERT_TRUE(widgetOf<RecordForm>(copySub));
  EXPECT_EQ(copySub->widget()->windowTitle(), copy);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(usable(), (std::vector<QString>{copy}));

  // The menu opens the check meanwhile, and the check its review.
  QMdiSubWindow* checkSub = chooseMenu("&5. Formalna kontrola sloga za VALTA");
  auto* check = widgetOf<RecordForm>(checkSub);
  ASSERT_TRUE(check);
  qobject_cast<QLineEdit*>(check->fieldWidget("Datoteka"))->setText(QString::fromStdString(frame->globals().ImeDatoteke));
  check->okButton()->click();
  if (check->isRunning()) check->backgroundRun()->waitForEnd();
  check->ownButton(QStringLiteral("Pregled datoteke"))->click();
  QMdiSubWindow* reviewSub = active();
  auto* all = widgetOf<ListWindow>(reviewSub);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->model()->rowCount(), 5);  // header, form, one person, two trailers
  EXPECT_EQ(usable(), (std::vector<QString>{copy, review}));

  // Its row form waits the review alone; the menu still opens windows.
  all->button(ListAction::Change)->click();
  QMdiSubWindow* rowSub = active();
  ASSERT_TRUE(widgetOf<RecordForm>(rowSub));
  EXPECT_EQ(rowSub->widget()->windowTitle(), QStringLiteral("Update the TBIZLAZ File"));
  QMdiSubWindow* formsSub = chooseMenu("&2. Pregled slanja u VALTA");
  ASSERT_TRUE(widgetOf<ListWindow>(formsSub));
  EXPECT_EQ(usable(), (std::vector<QString>{copy, QStringLiteral("Update the TBIZLAZ File"),
                                            QStringLiteral("Pregled slanja podataka u Valta")}));
  formsSub->close();

  // Closed one after another from the keyboard, each gives its caller back.
  rowSub->setGeometry(10, 20, 600, 400);
  QTest::keyClick(rowSub->widget(), Qt::Key_Escape);
  flush();
  EXPECT_EQ(active(), reviewSub);
  EXPECT_TRUE(reviewSub->isEnabled());
  EXPECT_FALSE(checkSub->isEnabled());
  QTest::keyClick(all, Qt::Key_Escape);
  flush();
  EXPECT_EQ(active(), checkSub);
  EXPECT_TRUE(checkSub->isEnabled());
  QTest::keyClick(copySub->widget(), Qt::Key_Escape);
  flush();
  EXPECT_EQ(active(), formingSub);
  EXPECT_EQ(usable(), (std::vector<QString>{forming, checking}));
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);

  QSettings ini(QString::fromStdString(dir.file("kd_2005.INI")), QSettings::IniFormat);
  EXPECT_EQ(ini.value("PregledValtaa/Width").toInt(), 600);
  for (const char* name : {"KopiranjeDatoteke", "BrowseIzlaz"}) EXPECT_TRUE(ini.contains(QString(name) + "/X")) << name;
}

}  // namespace
}  // namespace kdm::ui
