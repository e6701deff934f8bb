// The paper form K-Dm: page A with every character in a box of its own,
// the B pages as a table of twelve insured persons a sheet.
#pragma once

#include "forms/form_printout.h"
#include "print/sheet.h"

namespace kdm::print {

// Page A of one form on the current sheet (portrait).
void paintPageA(Sheet& sheet, const PageAPrint& page);

// The B pages (landscape): rows collected into sheets of twelve, each
// sheet painted when its last row came.
class PageBPainter : public PageBSink {
 public:
  explicit PageBPainter(Sheet& sheet) : sheet_(sheet) {}
  void begin(const PageBHead& head) override { head_ = head; }
  bool row(const PageBRow& row) override;
  // Paints a sheet left incomplete (the reading stopped within one).
  void finish();

 private:
  void paintSheet();

  Sheet& sheet_;
  PageBHead head_;
  std::vector<PageBRow> rows_;
  int sheetNumber_ = 0;
};

}  // namespace kdm::print
