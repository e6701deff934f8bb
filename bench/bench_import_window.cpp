// The input check of a payroll file from its window against the same
// check called directly, on one generated file (default 1,000,000 lines of
// one obligor, KDM_BENCH_LINES) with a few hundred bad lines, each on a
// fresh data directory, on the offscreen platform:
//  - the core: checkPayrollFile on this thread;
//  - the window: kontrolaUlaza with its fields filled, from the click on
//    "&Kontrola podataka" until the result window is open, the run going
//    on its worker thread with the status line, the progress bar and the
//    event loop turning.
// Both are run KDM_BENCH_ROUNDS times (default 3), one right after the
// other in alternating order; each round gives the ratio of the window to
// the core, and the median of those ratios is the figure (the window should
// stay within 1.2 times the core). On a shared machine single runs of a
// million lines vary by more than the window adds, and a round's two runs
// see the same load.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_support.h"
#include "import/input_check.h"
#include "import/ui/import_windows.h"
#include "ui/background_run.h"

using namespace kdm;
using namespace kdm::bench;

namespace {

// A scratch data directory with obligor 1.
struct ImportDir : DataDir {
  ImportDir() {
    File<TBPOSLOD> pos(*store);
    pos.open();
    pos.rec.REDBROJ = 1;
    pos.rec.NAZIV = "Poduzeće d.o.o.";
    pos.rec.VRSTOBVEZNIKA = "01";
    pos.rec.MB01 = "12345679";
    pos.rec.MB02 = "0000";
    pos.rec.JMBG = "0000000000000";
    pos.add();
  }
};

// A valid MBG for person `n`.
std::string personMbg(long n) {
  static const int w[] = {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  for (long k = n * 10;; ++k) {
    char d[32];
    std::snprintf(d, sizeof d, "0101%08ld", k);
    int s = 0;
    for (int i = 0; i < 12; ++i) s += w[i] * (d[i] - '0');
    int r = s % 11;
    if (r == 1) continue;
    d[12] = static_cast<char>('0' + (r == 0 ? 0 : 11 - r));
    d[13] = 0;
    return d;
  }
}

std::string amount(long cents) {
  char b[20];
  std::snprintf(b, sizeof b, "0%014ld", cents);
  return b;
}

// `lines` lines of obligor 12345679/0000 for May 2005, type 01; every
// 3000th line has a wrong check digit or an unknown municipality.
void writePayroll(const std::string& path, long lines) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  for (long i = 0; i < lines; ++i) {
    std::string mbg = personMbg(i + 1), opcina = "1333";
    if (i % 3000 == 2) {
      if ((i / 3000) % 2)
        mbg[12] = static_cast<char>('0' + (mbg[12] - '0' + 1) % 10);
      else
        opcina = "9999";
    }
    const bool member = i % 3 != 0;
    const long base = 100000 + (i % 500) * 100;
    const std::string name = "\x8Aimi\xE6 Ivan " + std::to_string(i + 1);
    char line[256];
    int n = std::snprintf(line, sizeof line,
                          "%05ld%-12s%-13s%2s%2s%-4s%4s%2s%2s%2s%13s%-50.50s%4s%1s%2s%1s%s%s%s%s%s\r\n",
                          (i + 1) % 100000, "123456790000", "", "01", "01", "0001", "2005", "05", "01", "31",
                          mbg.c_str(), name.c_str(), opcina.c_str(), member ? "D" : "N", "11", " ",
                          amount(base + 50000).c_str(), amount(base).c_str(),
                          amount(member ? base * 15 / 100 : base * 20 / 100).c_str(),
                          amount(member ? base * 5 / 100 : 0).c_str(), amount(base - 20000).c_str());
    std::fwrite(line, 1, static_cast<std::size_t>(n), f);
  }
  std::fclose(f);
}

InputCheckWindow chosen(const std::string& path) {
  InputCheckWindow w;
  w.year = 2005;
  w.month = 5;
  w.dayFrom = 1;
  w.dayTo = 31;
  w.file = path;
  return w;
}

double core(const std::string& path, long& accepted) {
  ImportDir d;
  Globals GLO;
  Quiet out;
  InputCheckWindow w;
  openInputCheck(GLO, *d.store, w, out);
  chooseCheckObligor(GLO, *d.store, w, 1);
  GLO.VrsUpl = "01";
  const InputCheckWindow typed = chosen(path);
  w.year = typed.year, w.month = typed.month, w.dayFrom = typed.dayFrom, w.dayTo = typed.dayTo, w.file = typed.file;
  ImportResult result;
  auto t0 = Clock::now();
  if (!checkPayrollFile(GLO, *d.store, w, result, out)) std::abort();
  double s = since(t0);
  accepted = static_cast<long>(result.accepted);
  return s;
}

double window(const std::string& path, long& accepted) {
  ImportDir d;
  Globals GLO;
  ui::WindowReporter::setMessageHook([](QWidget*, const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); });
  ui::RecordForm* form = ui::openKontrolaUlaza(*d.store, GLO);
  form->show();
  QApplication::processEvents();
  // As a user chooses: the drop lists, then the fields typed.
  for (auto [field, text] : {std::pair{"FIRMA", "Poduzeće"}, std::pair{"VRSUPL", "01"}}) {
    auto* combo = qobject_cast<QComboBox*>(form->fieldWidget(field));
    const int i = combo->findText(QString::fromUtf8(text), Qt::MatchStartsWith);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
  const InputCheckWindow typed = chosen(path);
  for (auto [field, text] : {std::pair{"OBRGODINA", std::to_string(typed.year)}, std::pair{"OBRMJESEC", std::string("05")},
                             std::pair{"DANOD", std::string("01")}, std::pair{"DANDO", std::string("31")},
                             std::pair{"DATOTEKA", typed.file}})
    qobject_cast<QLineEdit*>(form->fieldWidget(field))->setText(QString::fromStdString(text));
  QApplication::processEvents();

  auto t0 = Clock::now();
  form->okButton()->click();
  form->backgroundRun()->waitForEnd();
  double s = since(t0);
  ui::RecordForm* result = nullptr;
  for (ui::RecordForm* c : form->findChildren<ui::RecordForm*>())
    if (c->windowTitle() == QStringLiteral("Izvješće o obavljenoj obradi")) result = c;
  if (!result) std::abort();
  accepted = qobject_cast<QLineEdit*>(result->fieldWidget("ISPRAVNO"))->text().trimmed().toLong();
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  delete form;
  ui::WindowReporter::setMessageHook({});
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("KDM_TODAY", "2005-06-15", 0);
  QApplication app(argc, argv);
  const long lines = envOr("KDM_BENCH_LINES", 1000000);
  const std::string dir = tempDir("kdm-import-window");
  const std::string path = dir + "/placa.txt";
  writePayroll(path, lines);
  std::printf("input check of %ld lines (%.1f MB) from the window and from the core\n", lines,
              std::filesystem::file_size(path) / 1e6);
  const long rounds = envOr("KDM_BENCH_ROUNDS", 3);
  double bestCore = 1e30, bestWindow = 1e30;
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    long coreAccepted = 0, windowAccepted = 0;
    double c = 0, w = 0;
    if (round % 2 == 0) {
      c = core(path, coreAccepted);
      w = window(path, windowAccepted);
    } else {
      w = window(path, windowAccepted);
      c = core(path, coreAccepted);
    }
    if (coreAccepted != windowAccepted) {
      std::fprintf(stderr, "the window accepted %ld lines, the core %ld\n", windowAccepted, coreAccepted);
      return 1;
    }
    std::printf("  round %d: core %.2f s, window %.2f s (%ld lines accepted), ratio %.2f\n", round + 1, c, w,
                coreAccepted, w / c);
    ratios.push_back(w / c);
    bestCore = std::min(bestCore, c);
    bestWindow = std::min(bestWindow, w);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("  median ratio of the rounds %.2f (limit 1.20); best core %.2f s, best window %.2f s; peak memory %ld "
              "KiB\n",
              ratios[ratios.size() / 2], bestCore, bestWindow, peakKiB());
  std::filesystem::remove_all(dir);
  return 0;
}
