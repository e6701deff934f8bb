// kdm db check: the soundness of the data directory's store.
#include "cli/cli_common.h"
#include "submission/store_check.h"

namespace kdm::cli {
namespace {

// Prints every finding and every note on stdout. With any findings the run fails, with a message
// on stderr; otherwise a status line says the store is in order. Both lines carry the counts of
// forms, page-B rows and listed forms.
int check(Context& ctx) {
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  StoreCheckResult result = checkStore(*store);
  for (const std::string& finding : result.findings) std::cout << finding << '\n';
  for (const std::string& note : result.notes) std::cout << "napomena: " << note << '\n';
  const std::string counted = "obrazaca: " + std::to_string(result.forms) + ", redaka stranice B: " +
                              std::to_string(result.rows) + ", obrazaca na popisu: " + std::to_string(result.listed);
  if (!result.findings.empty()) {
    ctx.out.message("Nalaza: " + std::to_string(result.findings.size()) + " u " + store->db().path() + " (" + counted +
                    ")");
    return kFailed;
  }
  ctx.out.status("u redu: " + store->db().path() + " (" + counted + ")");
  return kDone;
}

}  // namespace

void addDbCommands(CLI::App& app, Context& ctx) {
  auto* db = app.add_subcommand("db", "The data directory's store");
  // kdm db on its own is a usage error: exactly one subcommand must be given.
  db->require_subcommand(1);
  db->add_subcommand("check",
                     "SQLite's integrity check and the consistency of forms, page-B rows, the collective list and the "
                     "control numbers")
      ->callback([&] { ctx.action = [&] { return check(ctx); }; });
}

}  // namespace kdm::cli
