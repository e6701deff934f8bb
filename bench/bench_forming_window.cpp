// Forming one obligor with N employee rows (default 100,000,
// KDM_BENCH_ROWS) from the forming window on the offscreen platform -- the
// fields chosen and typed, "&Obrada obveznika" clicked, until the run has
// ended and the window has shown its last status -- against
// processObligor on the same data in the same program. Each is run
// KDM_BENCH_ROUNDS times (default 2), alternately, each time on a data
// directory of its own filled alike; the best of each and their ratio are
// printed, and the processor time of each round (the window's includes
// what its own thread spends showing the run).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "forms/form_creation.h"
#include "forms/ui/form_windows.h"
#include "ui/window_reporter.h"

using namespace kdm;
using namespace kdm::bench;

namespace {

struct Timing {
  double wall = 0, cpu = 0;
};

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Obligor 1 with `rows` May 2005 rows, two rows a person.
void fill(DataStore& store, long rows) {
  File<TBPOSLOD> pos(store);
  pos.open();
  pos.rec.REDBROJ = 1;
  pos.rec.NAZIV = "Poduzeće 1";
  pos.rec.ADRESA = "Ilica 1, Zagreb";
  pos.rec.VRSTOBVEZNIKA = "01";
  pos.rec.MB01 = "12345679";
  pos.rec.MB02 = "0000";
  pos.rec.JMBG = "0000000000000";
  if (pos.add()) std::abort();
  Transaction tx(store.db());
  File<TBZAPOSL> rad(store);
  rad.open();
  for (long i = 0; i < rows; ++i) {
    rad.rec = TBZAPOSL{};
    rad.rec.REDBROJ = 1;
    rad.rec.JMBG = std::to_string(1000000000000L + i / 2);
    rad.rec.PREZIME = "Šimić Ivan " + std::to_string(i);
    rad.rec.OPCINA = "1333";
    rad.rec.VRSOBV = "01";
    rad.rec.VRSTAUPLA = "01";
    rad.rec.CLANDN = "D";
    rad.rec.OSNOVA1 = "11";
    rad.rec.GODOBRA = 2005;
    rad.rec.MJEOBRA = 5;
    rad.rec.ODDANA = 1;
    rad.rec.DODANA = 31;
    rad.rec.IZNOS7 = rad.rec.IZNOS8 = Decimal::fromInt(1500 + i % 100);
    rad.rec.IZNOS9 = rad.rec.IZNOS8.percent(Decimal::fromInt(15));
    rad.rec.IZNOS10 = rad.rec.IZNOS8.percent(Decimal::fromInt(5));
    rad.rec.IZNOS11 = Decimal::fromInt(1000);
    if (rad.add()) std::abort();
  }
  if (tx.commit()) std::abort();
}

Timing byCore(long rows) {
  DataDir d;
  fill(*d.store, rows);
  Globals GLO;
  Quiet out;
  openFormCreation(GLO, *d.store, out);
  chooseObligor(GLO, *d.store, 1, out);
  GLO.VrsUpl = "01";
  GLO.ObrMjesec = 5;
  GLO.DanOd = 1;
  GLO.DanDo = 31;
  auto t0 = Clock::now();
  const double c0 = cpuSeconds();
  if (!processObligor(GLO, *d.store, DeliveryMode::Single, out)) std::abort();
  return {since(t0), cpuSeconds() - c0};
}

void type(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

Timing byWindow(long rows) {
  DataDir d;
  fill(*d.store, rows);
  Globals GLO;
  ui::RecordForm* form = ui::openNewFormObrazac(*d.store, GLO);
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->show();
  QApplication::setActiveWindow(form);
  auto* obligor = qobject_cast<QComboBox*>(form->fieldWidget("FIRMA"));
  obligor->setFocus();
  QTest::keyClicks(obligor, "P");
  auto* type01 = qobject_cast<QComboBox*>(form->fieldWidget("VRSUPL"));
  type01->setFocus();
  QTest::keyClicks(type01, "01");
  type(qobject_cast<QLineEdit*>(form->fieldWidget("OBRMJESEC")), "5");
  type(qobject_cast<QLineEdit*>(form->fieldWidget("DANOD")), "1");
  type(qobject_cast<QLineEdit*>(form->fieldWidget("DANDO")), "31");
  form->fieldWidget("DATSLANJA")->setFocus();
  for (auto* b : form->findChildren<QRadioButton*>())
    if (b->text() == QString::fromUtf8(ui::kSingleDelivery)) b->click();
  QApplication::processEvents();

  auto t0 = Clock::now();
  const double c0 = cpuSeconds();
  form->okButton()->click();
  if (form->isRunning()) form->backgroundRun()->waitForEnd();
  // What the run left for the window to show is shown.
  QApplication::processEvents();
  const Timing t{since(t0), cpuSeconds() - c0};
  if (GLO.Status != 2) std::abort();
  for (auto* dialog : form->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) dialog->close();
  delete form;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The window proposes this year and month; the rows are of May 2005.
  setenv("KDM_TODAY", "2005-06-15", 1);
  QApplication app(argc, argv);
  // A message box would wait for a click: say it and go on.
  ui::WindowReporter::setMessageHook([](QWidget*, const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
  });
  const long rows = envOr("KDM_BENCH_ROWS", 100000);
  const long rounds = std::max(1L, envOr("KDM_BENCH_ROUNDS", 2));
  double core = 1e300, window = 1e300;
  for (long r = 0; r < rounds; ++r) {
    const Timing c = byCore(rows), w = byWindow(rows);
    std::printf("round %ld: processObligor %.3f s (processor %.3f s), window %.3f s (processor %.3f s)\n", r + 1,
                c.wall, c.cpu, w.wall, w.cpu);
    std::fflush(stdout);
    core = std::min(core, c.wall);
    window = std::min(window, w.wall);
  }
  std::printf("forming %ld rows: processObligor %.3f s, from the window %.3f s, ratio %.2f (at most 1.20)\n", rows,
              core, window, window / core);
  return 0;
}
