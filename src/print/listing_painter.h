// A printed list on A4 sheets: the title, the heading and the column
// headings on every sheet, the record lines in a fixed-pitch font sized so
// that the widest line of the list fits the sheet, a record never split
// over two sheets, the date and time of printing and the sheet number at
// the foot.
#pragma once

#include <memory>

#include "data/listing.h"
#include "print/print_job.h"
#include "print/sheet.h"

namespace kdm::print {

class ListingPainter : public ListingSink {
 public:
  ListingPainter(QPagedPaintDevice& device, KeepGoing keepGoing);
  ~ListingPainter() override;

  // False when the device could not be painted on.
  bool ok() const { return ok_; }
  void begin(const ListingHead& head) override;
  void group(const std::vector<std::string>& lines) override;
  void record(const std::vector<std::string>& lines) override;
  bool keepGoing() override { return ok_ && (!keepGoing_ || keepGoing_()); }
  void end();

 private:
  void startSheet();
  void paintLines(const std::vector<std::string>& lines, bool bold);

  QPagedPaintDevice& device_;
  KeepGoing keepGoing_;
  std::unique_ptr<Sheet> sheet_;
  ListingHead head_;
  bool ok_ = true;
  double points_ = 9;   // of the fixed-pitch font
  double lineH_ = 4;    // mm
  double y_ = 0;        // mm
  double bottom_ = 0;   // mm, where the foot begins
};

}  // namespace kdm::print
