// The printing: every printout of the program painted with Qt's painter.
//
// A printout is a job: the core function that reads its data (a list's
// lines, the pages A, the rows of the B pages) and the painter that places
// them on A4 sheets. The same painting goes to the print preview, the
// printer and a PDF, so what the preview shows is what is printed.
//
// The command line streams: the reading hands its data to the painter as
// it reads, and a printout of a thousand sheets is painted without being
// held. A window reads the data first, under its progress window with
// "Cancel", and keeps it, because the preview paints every page again each
// time it is asked and printing from it paints once more.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "data/listing.h"
#include "forms/form_printout.h"
#include "platform/report.h"

class QPagedPaintDevice;

namespace kdm::print {

// True while the user has not cancelled.
using KeepGoing = std::function<bool()>;

struct PrintJob {
  enum class Kind { Listing, PagesA, PagesB };
  Kind kind = Kind::Listing;
  QString title;  // the preview's caption
  // The reading; false when it failed (reported) or was cancelled. One of
  // the three, by kind.
  std::function<bool(ListingSink&, Reporter&)> listing;
  std::function<bool(const PageASink&, Reporter&)> pagesA;
  std::function<bool(PageBSink&, Reporter&)> pagesB;
};

// Reads the job and paints it on `device`, page after page. False when the
// reading failed or was cancelled, or nothing could be painted.
bool paintJob(const PrintJob& job, QPagedPaintDevice& device, Reporter& out, const KeepGoing& keepGoing = {});

// The job read once into memory: a job that paints what was read, as
// often as asked. Nothing when the reading failed or was cancelled.
std::optional<PrintJob> collectJob(const PrintJob& job, Reporter& out, const KeepGoing& keepGoing = {});

// The job painted into the PDF `path`: written under a temporary name,
// synced and renamed, so a failed or cancelled printout leaves no file
// under `path` (nor a previous one replaced by half a printout).
bool writePdf(const PrintJob& job, const std::string& path, Reporter& out);

// The fonts the printouts use, with every Croatian letter, loaded from the
// files the project installs; the PDF embeds them.
void loadPrintFonts();
QString sansFamily();
QString monoFamily();

}  // namespace kdm::print
