// A printed list as the core hands it to the printing.
//
// Every list of the program (obligors, employee rows, code tables, the
// control matrix, the findings of a formal check) is lines of text in
// fixed positions, the way its columns are pictured: the core reads the
// records in their key order and formats each line with the display
// pictures; the printing only places the lines on the page in a fixed-pitch
// font, repeats the heading on every page and numbers the pages. So what a
// list prints, and in which order, is decided here and tested without
// painting, and the same lines go to the preview, the printer and a PDF.
//
// A list streams: the reading hands each record's lines to a sink as it
// reads them, so a list of any length is printed without being held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/record_layer.h"
#include "platform/report.h"

namespace kdm {

// What stands on every page apart from the records.
struct ListingHead {
  std::string title;                 // "POPIS POSLODAVACA"
  std::vector<std::string> heading;  // lines under the title (the obligor of the list ...)
  std::vector<std::string> columns;  // column heading lines, aligned with the record lines
  std::string printedAt;             // date and time of printing, "13.12.2026 14:05"
  int width = 80;                    // characters of the widest line the list can have
};

// Where a list's lines go: the printing paints them, a test keeps them.
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  virtual void begin(const ListingHead& head) = 0;
  // A group's heading lines (the control matrix by obligor and payment kind).
  virtual void group(const std::vector<std::string>& lines) = 0;
  // One record's lines, kept together on one page.
  virtual void record(const std::vector<std::string>& lines) = 0;
  // False when the user cancelled: the reading stops.
  virtual bool keepGoing() { return true; }
};

// Keeps a whole list, to paint it again (a preview, then the printer) or
// to compare it in a test.
class CollectedListing : public ListingSink {
 public:
  struct Entry {
    bool isGroup = false;
    std::vector<std::string> lines;
  };

  void begin(const ListingHead& h) override { head = h; }
  void group(const std::vector<std::string>& lines) override { entries.push_back({true, lines}); }
  void record(const std::vector<std::string>& lines) override { entries.push_back({false, lines}); }
  // Hands everything kept to another sink, as it was read.
  void replay(ListingSink& to) const;
  // Every record line in order, group headings included; for tests.
  std::vector<std::string> lines() const;

  ListingHead head;
  std::vector<Entry> entries;
};

// The reading of every list: the records of `file` from its position on go
// to `each` (which hands their lines to the sink) while the sink keeps
// going, with progress of `total`; `each` returns false past the records
// the list shows. False when the user cancelled or a record could not be
// read ("Greška kod čitanja " + the file's label, reported).
template <class T, class Each>
bool readListing(File<T>& file, ListingSink& sink, Reporter& out, std::int64_t total, Each each) {
  std::int64_t done = 0;
  Error e;
  while (sink.keepGoing()) {
    if ((e = file.next())) break;
    if (!each(file.rec)) return true;
    out.progress(++done, total);
  }
  if (!e) return false;  // cancelled
  if (e.kind() != ErrorCode::NoMoreRecords) {
    out.message(std::string("Greška kod čitanja ") + T::kLabel + " " + e.text);
    return false;
  }
  return true;
}

// The date and time of printing as the lists show them: today as "D6."
// (the day with a leading blank) and the time as "T1".
std::string printedAt();

}  // namespace kdm
