// The formal-check window against the core on the same file in one run,
// and the reviews of the checked file, on the offscreen platform.
//
// The file has KDM_BENCH_RECORDS records (default 1,000,000; see
// check_file.h). The check runs KDM_BENCH_ROUNDS times each way (default
// 4), alternating: runFormalCheck called directly, then the window's
// "&Kontrola datoteke" from the press to the end of its worker, with the
// status line and the progress bar drawn; each run replaces a whole result
// (a first, unmeasured check fills it). Then BrowseIzlaz over every
// checked record and BrowseIzlazGreske over the records with findings:
// opening, the last row, paging, locating a record number.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench_support.h"
#include "check_file.h"
#include "submission/formal_check.h"
#include "submission/ui/check_windows.h"
#include "ui/background_run.h"

using namespace kdm;
using namespace kdm::bench;

namespace {

double timedMs(const std::function<void()>& step) {
  auto t0 = Clock::now();
  step();
  QApplication::processEvents();
  return since(t0) * 1000;
}

double coreCheck(DataStore& store, const std::string& file) {
  Globals GLO;
  Quiet out;
  CheckSummary summary;
  auto t0 = Clock::now();
  if (!runFormalCheck(GLO, store, file, out, &summary)) std::abort();
  return since(t0);
}

double windowCheck(DataStore& store, const std::string& file) {
  Globals GLO;
  ui::RecordForm* form = ui::openKontrolaIzlaza(store, GLO);
  form->show();
  QApplication::processEvents();
  auto* entry = qobject_cast<QLineEdit*>(form->fieldWidget("Datoteka"));
  entry->setText(QString::fromStdString(file));
  bool ok = false;
  auto t0 = Clock::now();
  form->okButton()->click();
  if (!form->backgroundRun()) std::abort();
  QObject::connect(form->backgroundRun(), &ui::BackgroundRun::finished, [&](bool succeeded, bool) { ok = succeeded; });
  form->backgroundRun()->waitForEnd();
  QApplication::processEvents();
  double seconds = since(t0);
  if (!ok) std::abort();
  delete form;
  return seconds;
}

void measureList(const char* name, ui::ListWindow* (*open)(DataStore&, QWidget*), DataStore& store,
                 const char* locate) {
  ui::ListWindow* list = nullptr;
  double opening = timedMs([&] {
    list = open(store, nullptr);
    list->show();
  });
  double last = timedMs([&] { list->setCurrentRow(list->model()->rowCount() - 1); });
  list->setCurrentRow(0);
  QApplication::processEvents();
  double paging = 0, worst = 0;
  for (int i = 0; i < 20; ++i) {
    double t = timedMs([&] { list->toolbarAction(ToolbarButton::PageDown); });
    paging += t;
    worst = std::max(worst, t);
  }
  double middle = timedMs([&] { list->view()->verticalScrollBar()->setValue(list->view()->verticalScrollBar()->maximum() / 2); });
  double located = timedMs([&] { list->locate(QString::fromLatin1(locate)); });
  std::printf("%s, %d rows: open %.1f ms, last row %.1f ms, page %.1f ms (mean of 20, worst %.1f), middle %.1f ms, "
              "locate %s %.1f ms (row %d)\n",
              name, list->model()->rowCount(), opening, last, paging / 20, worst, middle, locate, located,
              list->currentRow());
  std::fflush(stdout);
  delete list;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("KDM_TODAY", "2005-06-15", 1);
  QApplication app(argc, argv);
  const long records = envOr("KDM_BENCH_RECORDS", 1000000);
  const long rounds = envOr("KDM_BENCH_ROUNDS", 4);
  DataDir d;
  const std::string file = d.path + "/VALTA.RM0";
  generate(file, records);
  std::printf("formal check of %ld records (%.1f MB)\n", records, std::filesystem::file_size(file) / 1e6);
  // Every measured run replaces a whole result, as the first one does not.
  coreCheck(*d.store, file);
  double core = 1e9, window = 1e9;
  for (long r = 0; r < rounds; ++r) {
    // Each goes first in turn, so neither always finds the other's files cached.
    double c = 0, w = 0;
    if (r % 2 == 0) {
      c = coreCheck(*d.store, file);
      w = windowCheck(*d.store, file);
    } else {
      w = windowCheck(*d.store, file);
      c = coreCheck(*d.store, file);
    }
    std::printf("  round %ld: core %.3f s, window %.3f s, ratio %.2f\n", r + 1, c, w, w / c);
    std::fflush(stdout);
    core = std::min(core, c);
    window = std::min(window, w);
  }
  std::printf("best of %ld: core %.3f s, window %.3f s, ratio %.2f\n", rounds, core, window, window / core);
  measureList("BrowseIzlaz", &ui::openBrowseIzlaz, *d.store, "500000");
  measureList("BrowseIzlazGreske", &ui::openBrowseIzlazGreske, *d.store, "500000");
  std::printf("peak memory %ld KiB\n", peakKiB());
  return 0;
}
