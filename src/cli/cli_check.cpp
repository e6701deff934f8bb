// kdm check: the formal check of a submission file and the review of its
// stored result.
#include "cli/cli_common.h"
#include "platform/text.h"
#include "submission/check_review.h"
#include "submission/formal_check.h"

namespace kdm::cli {
namespace {

// The window's status line shows the running count over and over; printed
// line by line that would be one line per ten records, so only the last
// count before anything else is printed.
class CheckReporter : public ConsoleReporter {
 public:
  // Prints any count still held back when the reporter goes away, so the last progress count is
  // not lost.
  ~CheckReporter() override { flush(); }
  void status(const std::string& text) override {
    // A status starting with "Obrađeno " is only held, and it replaces any count held before;
    // rfind at position 0 tests the prefix. For example, counts 10, 20 and 30 followed by a
    // message print only 30, just before the message.
    if (text.rfind("Obrađeno ", 0) == 0) {
      pending_ = text;
      return;
    }
    // Any other status first prints the held count, so lines keep the order in which they were
    // reported.
    flush();
    ConsoleReporter::status(text);
  }
  void message(const std::string& text) override {
    flush();
    ConsoleReporter::message(text);
  }
  void flush() {
    if (pending_.empty()) return;
    ConsoleReporter::status(pending_);
    pending_.clear();
  }

 private:
  std::string pending_;
};

// Prints on stdout each line that findingLines gives for one finding.
void printLines(const TBIZLAZ1& finding) {
  for (const std::string& line : findingLines(finding)) std::cout << line << '\n';
}

int check(Context& ctx, const std::string& path, bool txt) {
  // FILE must name nothing yet or a regular file; runFormalCheck reports a missing file in its own
  // words.
  if (!ctx.usablePath(path)) return kFailed;
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  CheckReporter out;
  CheckSummary summary;
  if (!runFormalCheck(ctx.GLO, *store, path, out, &summary)) return kFailed;
  // The held count is printed now, so it comes before the listing of findings on stdout.
  out.flush();
  File<TBIZLAZ1> findings(*store);
  Error e = findings.open();
  // Findings come in KEYVRSTA order. The loop stops on the first error, and only NoMoreRecords
  // counts as reaching the end: any other error, including one from open or setStart, is reported
  // and fails the run.
  if (!e) e = findings.setStart("KEYVRSTA");
  while (!e && !(e = findings.next())) printLines(findings.rec);
  if (e.kind() != ErrorCode::NoMoreRecords) return ctx.fail(e);
  std::cout << "records " << summary.records << ", findings " << summary.errors << " errors, " << summary.warnings
            << " warnings\n";
  // The text file is written after the listing and the summary, so when writing it fails, the run
  // fails even though the findings are already printed.
  if (txt && !writeFindingsText(*store, out)) return kFailed;
  return kDone;
}

int show(Context& ctx, long long number) {
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  TBIZLAZ row;
  std::vector<TBIZLAZ1> findings;
  // A number beyond the last check's records, or any failed read, ends as a message and a failed
  // run.
  if (!readCheckedRecord(*store, number, row, findings)) {
    ctx.out.message("Zadnja kontrola nema slog broj " + std::to_string(number));
    return kFailed;
  }
  std::string text = recordText(row);
  FieldBreakdown b = fieldBreakdown(text);
  if (b.title.empty()) {
    // A record of an unknown type has no fields to show; its text stands in.
    std::cout << trimRight(text) << '\n';
  } else {
    std::cout << b.title << '\n';
    // Rows with an empty label are skipped; each label is fitted to 10 characters so the values
    // line up.
    for (const BreakdownRow& r : b.rows)
      if (!r.label.empty()) std::cout << fitWidth(r.label, 10) << "  " << trimRight(r.value) << '\n';
  }
  // The record's findings are printed after its fields.
  for (const TBIZLAZ1& f : findings) printLines(f);
  return kDone;
}

}  // namespace

void addCheckCommands(CLI::App& app, Context& ctx) {
  struct Options {
    std::string file;
    bool txt = false;
    long long show = 0;
  };
  auto o = std::make_shared<Options>();
  auto* c = app.add_subcommand("check", "Check a submission file formally and list the findings; "
                                        "or show a record of the last check");
  auto* file = c->add_option("FILE", o->file, "The submission file to check");
  auto* txt = c->add_flag("--txt", o->txt, "Also write the findings to TBIZLAZ2.TXT in the data directory");
  auto* showOption = c->add_option("--show", o->show, "Show record N of the last check: its fields and findings")
                         ->check(CLI::PositiveNumber);
  showOption->excludes(file)->excludes(txt);
  txt->needs(file);
  c->callback([&ctx, o, file, showOption] {
    if (showOption->count() > 0) {
      ctx.action = [&ctx, o] { return show(ctx, o->show); };
    } else if (file->count() > 0) {
      ctx.action = [&ctx, o] { return check(ctx, o->file, o->txt); };
    } else {
      throw CLI::RequiredError("FILE or --show");
    }
  });
}

}  // namespace kdm::cli
