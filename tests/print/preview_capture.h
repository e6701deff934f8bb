// The printouts a window would preview, taken in place of the preview and
// read back as the data they paint.
#pragma once

#include <string>
#include <vector>

#include "data/listing.h"
#include "forms/form_printout.h"
#include "print/print_job.h"
#include "ui/printout_window.h"

namespace kdm::test {

class PreviewCapture {
 public:
  PreviewCapture() {
    ui::setPreviewHook([this](const print::PrintJob& job) { jobs.push_back(job); });
  }
  ~PreviewCapture() { ui::setPreviewHook({}); }

  CollectedListing listing(std::size_t i = 0) const {
    CollectedListing list;
    CollectingReporter out;
    jobs.at(i).listing(list, out);
    return list;
  }
  std::vector<PageAPrint> pagesA(std::size_t i = 0) const {
    std::vector<PageAPrint> pages;
    CollectingReporter out;
    jobs.at(i).pagesA(
        [&](const PageAPrint& p) {
          pages.push_back(p);
          return true;
        },
        out);
    return pages;
  }
  CollectedPageB rowsB(std::size_t i = 0) const {
    CollectedPageB rows;
    CollectingReporter out;
    jobs.at(i).pagesB(rows, out);
    return rows;
  }

  std::vector<print::PrintJob> jobs;
};

}  // namespace kdm::test
