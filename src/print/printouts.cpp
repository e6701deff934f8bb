/*
 * Builds the program's PrintJob values. Three helpers set the kind, the title and the matching
 * reading function, and each public function wraps one core reading in a lambda. The lambdas
 * capture GLO and store by reference, so both must outlive every run of the job's reading. Paths
 * are captured by value.
 */
#include "print/printouts.h"

#include "controls/control_printout.h"
#include "register/register_lists.h"
#include "submission/error_report.h"
#include "submission/file_printout.h"

namespace kdm::print {
namespace {

PrintJob listing(const QString& title, std::function<bool(ListingSink&, Reporter&)> read) {
  PrintJob job;
  job.kind = PrintJob::Kind::Listing;
  job.title = title;
  job.listing = std::move(read);
  return job;
}

PrintJob pagesA(const QString& title, std::function<bool(const PageASink&, Reporter&)> read) {
  PrintJob job;
  job.kind = PrintJob::Kind::PagesA;
  job.title = title;
  job.pagesA = std::move(read);
  return job;
}

PrintJob pagesB(const QString& title, std::function<bool(PageBSink&, Reporter&)> read) {
  PrintJob job;
  job.kind = PrintJob::Kind::PagesB;
  job.title = title;
  job.pagesB = std::move(read);
  return job;
}

}  // namespace

PrintJob pageAJob(Globals& GLO, DataStore& store, bool withControlNumber) {
  return pagesA(QStringLiteral("Obrazac K-Dm, stranica A"),
                [&GLO, &store, withControlNumber](const PageASink& page, Reporter& out) {
                  // GLO.IspisKB is set on every run of the reading and keeps that value
                  // afterwards.
                  GLO.IspisKB = withControlNumber ? "D" : "N";
                  return Astrana01(GLO, store, page, out);
                });
}

PrintJob pagesAJob(const Globals& GLO, DataStore& store) {
  return pagesA(QStringLiteral("Obrasci K-Dm, stranice A"), [&GLO, &store](const PageASink& page, Reporter& out) {
    // The const GLO is read as it stands, so the control-number choice is whatever IspisKB already
    // holds.
    return Astrana01VisePuta(GLO, store, page, out);
  });
}

PrintJob pageBJob(Globals& GLO, DataStore& store, bool alphabetical) {
  return pagesB(QStringLiteral("Obrazac K-Dm, stranica B"),
                [&GLO, &store, alphabetical](PageBSink& sink, Reporter& out) {
                  return printPageB(GLO, store, alphabetical, sink, out);
                });
}

PrintJob fileAJob(Globals& GLO, DataStore& store, const std::string& path) {
  return pagesA(QStringLiteral("Stranica A iz datoteke"), [&GLO, &store, path](const PageASink& page, Reporter& out) {
    // The && stops the chain when preparing from the file fails, so Astrana01 then never runs.
    return preparePageAFromFile(GLO, store, path, out) && Astrana01(GLO, store, page, out);
  });
}

PrintJob fileBJob(Globals& GLO, DataStore& store, const std::string& path) {
  return pagesB(QStringLiteral("Stranice B iz datoteke"), [&GLO, &store, path](PageBSink& sink, Reporter& out) {
    // pageA is a fresh local on each run and is filled by preparePageBFromFile. Both steps run
    // inside the callback given to holdingPrintFile, whose result becomes the reading's result.
    TBOBRAZA pageA;
    return holdingPrintFile(store, out, [&] {
      return preparePageBFromFile(GLO, store, path, pageA, out) && readPageB(GLO, store, false, sink, out);
    });
  });
}

PrintJob obligorsJob(DataStore& store) {
  return listing(QStringLiteral("Popis poslodavaca"),
                 [&store](ListingSink& sink, Reporter& out) { return PrintPoslodavci(store, sink, out); });
}

PrintJob employeesJob(Globals& GLO, DataStore& store) {
  return listing(QStringLiteral("Osiguranici"), [&GLO, &store](ListingSink& sink, Reporter& out) {
    // GLO is passed to PrintOsiguranici as a reference held from job creation, so its values are
    // read when the reading runs, not when the job is built.
    return PrintOsiguranici(GLO, store, sink, out);
  });
}

PrintJob codeListJob(CodeList list, DataStore& store) {
  // list is captured by value, so the job keeps the code list it was built with.
  return listing(QStringLiteral("Šifarnik"), [list, &store](ListingSink& sink, Reporter& out) {
    return printCodeList(list, store, sink, out);
  });
}

PrintJob controlsJob(DataStore& store) {
  return listing(QStringLiteral("Kontrolna tablica"),
                 [&store](ListingSink& sink, Reporter& out) { return IspisiKontrole(store, sink, out); });
}

PrintJob findingsJob(DataStore& store) {
  return listing(QStringLiteral("Izvješće o greškama"),
                 [&store](ListingSink& sink, Reporter& out) { return IzvjesceOgreskama(store, sink, out); });
}

}  // namespace kdm::print
