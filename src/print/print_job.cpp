/*
 * Connects each PrintJob's reading to a painter. paintJob loads the fonts and then, by job kind,
 * streams what the reading delivers straight onto a paged device. collectJob runs the reading once
 * into memory and returns a copy of the job whose reading replays those data each time it is
 * called. writePdf paints into a temporary file, which replaces the target only after a successful
 * paint and sync. The wrapper sinks combine their own result with the keep-going callback, where
 * an empty callback means the job never cancels.
 */
#include "print/print_job.h"

#include <QFontDatabase>
#include <QPdfWriter>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "print/form_painter.h"
#include "print/listing_painter.h"

namespace kdm::print {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The rows of the B pages kept, stopping when the user cancels.
class CancellablePageB : public CollectedPageB {
 public:
  explicit CancellablePageB(KeepGoing keepGoing) : keepGoing_(std::move(keepGoing)) {}
  // False either when the base sink refuses the row or when the user cancels. Either way the
  // reading stops.
  bool row(const PageBRow& r) override { return CollectedPageB::row(r) && (!keepGoing_ || keepGoing_()); }

 private:
  KeepGoing keepGoing_;
};

// A listing sink that also asks the user's keep-going.
class CancellableListing : public CollectedListing {
 public:
  explicit CancellableListing(KeepGoing keepGoing) : keepGoing_(std::move(keepGoing)) {}
  bool keepGoing() override { return !keepGoing_ || keepGoing_(); }

 private:
  KeepGoing keepGoing_;
};

// Page B rows straight to the painter, stopping when the user cancels.
class PaintingPageB : public PageBPainter {
 public:
  PaintingPageB(Sheet& sheet, KeepGoing keepGoing) : PageBPainter(sheet), keepGoing_(std::move(keepGoing)) {}
  bool row(const PageBRow& r) override { return PageBPainter::row(r) && (!keepGoing_ || keepGoing_()); }

 private:
  KeepGoing keepGoing_;
};

}  // namespace

void loadPrintFonts() {
  // The static local is initialised by the lambda only once per process, so repeated print jobs
  // add the font files once.
  static bool loaded = [] {
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
      QFontDatabase::addApplicationFont(QString::fromLatin1(kFontDir) + QString::fromLatin1(f));
    return true;
  }();
  (void)loaded;
}

QString sansFamily() { return QStringLiteral("DejaVu Sans"); }
QString monoFamily() { return QStringLiteral("DejaVu Sans Mono"); }

bool paintJob(const PrintJob& job, QPagedPaintDevice& device, Reporter& out, const KeepGoing& keepGoing) {
  loadPrintFonts();
  switch (job.kind) {
    case PrintJob::Kind::Listing: {
      ListingPainter painter(device, keepGoing);
      bool read = job.listing(painter, out);
      // The sheet is ended before the result is taken, so the device's output is complete when the
      // caller gets it.
      painter.end();
      return read && painter.ok();
    }
    case PrintJob::Kind::PagesA: {
      Sheet sheet(device, QPageLayout::Portrait);
      if (!sheet.begin()) return false;
      return job.pagesA(
          [&](const PageAPrint& page) {
            // Each page A gets its own sheet. The callback returns the keep-going answer, so
            // cancelling stops the reading after the current page.
            sheet.next();
            paintPageA(sheet, page);
            return !keepGoing || keepGoing();
          },
          out);
    }
    case PrintJob::Kind::PagesB: {
      Sheet sheet(device, QPageLayout::Landscape);
      if (!sheet.begin()) return false;
      PaintingPageB painter(sheet, keepGoing);
      bool read = job.pagesB(painter, out);
      // The last partial B sheet is painted only when the reading succeeded, so a failed or
      // cancelled reading leaves it out.
      if (read) painter.finish();
      return read;
    }
  }
  // This is reached only if the kind holds a value outside the three enumerators.
  return false;
}

std::optional<PrintJob> collectJob(const PrintJob& job, Reporter& out, const KeepGoing& keepGoing) {
  // Only the reading function for the job's kind is replaced. The lambdas hold the data through a
  // shared_ptr, so copies of the job share one collection and can replay it any number of times.
  PrintJob kept = job;
  switch (job.kind) {
    case PrintJob::Kind::Listing: {
      auto list = std::make_shared<CancellableListing>(keepGoing);
      if (!job.listing(*list, out)) return std::nullopt;
      kept.listing = [list](ListingSink& to, Reporter&) {
        list->replay(to);
        return to.keepGoing();
      };
      return kept;
    }
    case PrintJob::Kind::PagesA: {
      auto pages = std::make_shared<std::vector<PageAPrint>>();
      bool read = job.pagesA(
          [&](const PageAPrint& p) {
            pages->push_back(p);
            return !keepGoing || keepGoing();
          },
          out);
      // An empty collection of pages A also counts as failure, so the caller gets no job.
      if (!read || pages->empty()) return std::nullopt;
      kept.pagesA = [pages](const PageASink& to, Reporter&) {
        for (const PageAPrint& p : *pages)
          if (!to(p)) return false;
        return true;
      };
      return kept;
    }
    case PrintJob::Kind::PagesB: {
      auto rows = std::make_shared<CancellablePageB>(keepGoing);
      if (!job.pagesB(*rows, out)) return std::nullopt;
      kept.pagesB = [rows](PageBSink& to, Reporter&) {
        rows->replay(to);
        // Replay of B rows reports success whatever the sink returns.
        return true;
      };
      return kept;
    }
  }
  return std::nullopt;
}

bool writePdf(const PrintJob& job, const std::string& path, Reporter& out) {
  const std::string temporary = temporaryNameOf(path);
  {
    // The painter cannot say why a file was not written: try it first.
    std::ofstream probe(temporary, std::ios::binary | std::ios::trunc);
    if (!probe) {
      out.message("Greška kod pisanja " + path + ": datoteka se ne može stvoriti");
      return false;
    }
  }
  bool painted = false;
  {
    // The writer lives in its own block, so it is destroyed before the file is checked, synced and
    // renamed.
    QPdfWriter pdf(QString::fromStdString(temporary));
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("kdm"));
    pdf.setTitle(job.title);
    // No keep-going callback is passed, so a PDF being written cannot be cancelled.
    painted = paintJob(job, pdf, out);
  }
  if (painted && !fileExists(temporary)) {
    out.message("Greška kod pisanja " + path);
    painted = false;
  }
  Error e;
  if (painted) e = syncFile(temporary);
  // The rename is attempted only after a successful sync, and the sync only after a successful
  // paint.
  if (painted && !e) e = renameSynced(temporary, path);
  // On any failure the temporary file is removed and path is left as it was. A message is added
  // here only for file errors, since a failed reading reports through out itself.
  if (!painted || e) {
    removeFile(temporary);
    if (e) out.message("Greška kod pisanja " + path + ": " + e.text);
    return false;
  }
  return true;
}

}  // namespace kdm::print
