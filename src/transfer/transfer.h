// Moving the data of an installation: export of the data directory to a
// folder, import from such a folder, and the take-over of the previous
// year's obligors and employees.
//
// Everything runs in this process: no shell, no script, so a folder name
// is only ever a path. The store is copied with SQLite's online backup,
// which reads one consistent snapshot while other windows keep writing and
// replaces a store in one transaction. Each text file is written under a
// temporary name, synced and renamed, so an interrupted copy never leaves
// a file that looks complete and is not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/record_layer.h"
#include "platform/report.h"

namespace kdm {

inline constexpr const char* kExportDone = "Export je završen. Provjerite";
inline constexpr const char* kExportFailed = "Greška kod exporta";
inline constexpr const char* kWrongFolder = "Greška. Pogrešan pretinac!";
inline constexpr const char* kReplaceQuestion = "Da li želite postojeće podatke zamijeniti ?";
inline constexpr const char* kImportDone = "Podaci su importirani !";
inline constexpr const char* kImportFailed = "Greška kod importa podataka !";

// The data text files of a directory that travel with the store: the .TXT
// and .DAT work files and the window positions, by name.
std::vector<std::string> dataTextFiles(const std::string& dir);

// The folders the windows propose: the data directory + "/export".
std::string defaultExportFolder(const DataStore& store);

// "&Export": creates `target` (and its parents), copies the store and the
// data text files into it, and ends with kExportDone when the copied store
// is there, else kExportFailed (after what failed).
bool exportData(DataStore& store, const std::string& target, Reporter& out);

// Whether `source` holds a store of this program that can be imported: it
// opens to read only, passes SQLite's integrity check and has every table
// with the columns the catalogue declares. kWrongFolder when there is no
// store of ours; a damaged one is described on the status line.
bool importSourceUsable(const std::string& source, Reporter& out);

// "&Preuzmi", after the question was answered yes: replaces the store of
// `store`'s directory by the source's, as a whole or not at all, then its
// text files. A run of another window or process holding a file refuses
// it. The old store is kept beside as kdm-prije-importa.db until the
// import succeeded. Once the store is replaced, a text file that cannot be
// put in place keeps its old content: the import fails naming it, and the
// old store stays beside.
bool importData(DataStore& store, const std::string& source, Reporter& out);

// The previous year of the program's clock, as the take-over names it.
int previousYear();

struct TakeOverCounts {
  std::int64_t obligors = 0, read = 0, written = 0;
};

// "Preuzmi podatke": the obligor register replaced by the one of the
// previous year's data directory `source` (opened to read only), and that
// year's employee rows added with their period 1 to 31, year and month 0,
// amounts and rates 0; "Procitano:" + read + " upisano:" + written. All in
// one transaction: a failure changes nothing. Without employee rows in the
// source the register is still replaced and nothing more is said.
bool takeOverPreviousYear(DataStore& store, const std::string& source, TakeOverCounts& counts, Reporter& out);

}  // namespace kdm
