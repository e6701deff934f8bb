// kdm export, kdm import, kdm takeover: the data-transfer windows' work
// from the command line.
#include <unistd.h>

#include <cctype>
#include <iostream>

#include "cli/cli_common.h"
#include "transfer/transfer.h"

namespace kdm::cli {

namespace {

// Opens the store and copies it, with the data files, into folder; the result of exportData
// decides the exit code.
int exportTo(Context& ctx, const std::string& folder) {
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  return exportData(*store, folder, ctx.out) ? kDone : kFailed;
}

// The window's question on the terminal: "DA" (or "d", "da") replaces.
bool askOnTerminal() {
  // The answer is uppercased before comparing, so any case of DA or D replaces, while "da " with a
  // trailing blank, or end of input, counts as no.
  std::cout << kReplaceQuestion << " [DA/Odustani] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return answer == "DA" || answer == "D";
}

// The store is opened and the source checked before asking, so the question is put only when the
// import could go ahead; --yes skips the question.
int importFrom(Context& ctx, const std::string& folder, bool yes) {
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  if (!importSourceUsable(folder, ctx.out)) return kFailed;
  if (!yes) {
    // Without a terminal on standard input no answer can be read, so the run fails with the
    // question and a hint to use --yes instead of waiting.
    if (!isatty(STDIN_FILENO)) {
      ctx.out.message(std::string(kReplaceQuestion) + " Bez terminala odgovorite opcijom --yes.");
      return kFailed;
    }
    if (!askOnTerminal()) return kFailed;
  }
  return importData(*store, folder, ctx.out) ? kDone : kFailed;
}

int takeOver(Context& ctx, const std::string& folder) {
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  TakeOverCounts counts;
  if (!takeOverPreviousYear(*store, folder, counts, ctx.out)) return kFailed;
  // A folder with no employees still succeeds, and the status then says how many obligors were
  // taken over.
  if (counts.read == 0)
    ctx.out.status("Preuzeto je " + std::to_string(counts.obligors) + " obveznika; u " + folder +
                   " nema zaposlenih, pa nijedan nije preuzet.");
  return kDone;
}

}  // namespace

void addTransferCommands(CLI::App& app, Context& ctx) {
  // One folder value serves all three commands, and each lambda keeps it alive through the
  // captured shared_ptr.
  auto folder = std::make_shared<std::string>();
  auto yes = std::make_shared<bool>(false);
  auto* ex = app.add_subcommand("export", "Copy the store and the data files into a folder");
  ex->add_option("DIR", *folder, "Target folder (made with its parents)")->required();
  ex->callback([&ctx, folder] { ctx.action = [&ctx, folder] { return exportTo(ctx, *folder); }; });
  auto* im = app.add_subcommand("import", "Replace the data by those of an exported folder");
  im->add_option("DIR", *folder, "Source folder holding an exported store")->required();
  im->add_flag("--yes", *yes, "Answer the question to replace the data with yes");
  im->callback([&ctx, folder, yes] { ctx.action = [&ctx, folder, yes] { return importFrom(ctx, *folder, *yes); }; });
  auto* take = app.add_subcommand("takeover", "Take the obligors and employees over from the previous year's folder");
  take->add_option("DIR", *folder, "The previous year's data directory")->required();
  take->callback([&ctx, folder] { ctx.action = [&ctx, folder] { return takeOver(ctx, *folder); }; });
}

}  // namespace kdm::cli
