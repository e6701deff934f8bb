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
  struct Rows : PageBSink {
    PageBHead head;
    std::vector<PageBRow> rows;
    void begin(const PageBHead& h) override { head = h; }
    bool row(const PageBRow& r) override {
      rows.push_back(r);
      return true;
    }
  };
  Rows rowsB(std::size_t i = 0) const {
    Rows rows;
    CollectingReporter out;
    jobs.at(i).pagesB(rows, out);
    return rows;
  }

  std::vector<print::PrintJob> jobs;
};

}  // namespace kdm::test
