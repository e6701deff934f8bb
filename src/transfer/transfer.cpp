/*
 * Implements export, import and the previous-year take-over for the data directory's SQLite store
 * and its text files. The core helper, copyStore, backs up a store into a freshly created plain
 * file, empties its run journal table and syncs it. exportData and importData build on copyStore:
 * they write each file under a temporary name and rename it only once that step has succeeded.
 * importData and takeOverPreviousYear first hold every file they write through a RunUnit. The
 * take-over does all its writes inside one run that commits at the end.
 */
#include "transfer/transfer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "data/catalogue.h"
#include "data/records.h"
#include "data/run_unit.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/sqlite_store.h"
#include "platform/text.h"

namespace kdm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptStore = "kdm-prije-importa.db";
constexpr const char* kJournalTable = "kdm_pending";

std::string upper(std::string s) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Trailing blanks are cut, so "C:/izvoz   " and "C:/izvoz" name the same folder.
std::string folderOf(const std::string& typed) { return std::string(trimRight(typed)); }

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Through the error_code overload, a path that does not exist or cannot be compared counts as a
  // different folder, not as an error.
  return fs::equivalent(a, b, ec);
}

// A store file of its own, written in one piece: no WAL beside it.
Error openPlainStore(const std::string& path, std::unique_ptr<Database>& db) {
  // Removing the old file first means Create always starts from an empty database, never from a
  // leftover one.
  removeFile(path);
  if (Error e = Database::open(path, Database::Mode::Create, db)) return e;
  return db->exec("PRAGMA journal_mode=DELETE");
}

// Runs of the exported or imported store were never this directory's:
// their journal rows go.
Error clearRunJournal(Database& db) {
  // A store without the journal table has nothing to clear.
  if (!db.tableExists(kJournalTable)) return ok();
  return db.exec(std::string("DELETE FROM ") + kJournalTable);
}

// A consistent copy of the store at `dir` into the file `to`, synced.
Error copyStore(const std::string& dir, const std::string& to) {
  std::unique_ptr<Database> from, copy;
  if (Error e = Database::open(joinPath(dir, Database::kFileName), Database::Mode::ReadOnly, from)) return e;
  if (Error e = openPlainStore(to, copy)) return e;
  if (Error e = from->backupTo(*copy)) return e;
  if (Error e = clearRunJournal(*copy)) return e;
  // Closing the copy before syncFile ensures that every page the backup wrote is in the file being
  // synced.
  copy.reset();
  return syncFile(to);
}

}  // namespace

std::vector<std::string> dataTextFiles(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // An unreadable or missing directory yields an empty list, not an error.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    const std::string ext = upper(entry.path().extension().string());
    // Both the extension and the name are compared in upper case, so "a.txt", "B.Dat" and
    // "kd_2005.ini" all match.
    if (ext == ".TXT" || ext == ".DAT" || upper(name) == "KD_2005.INI") names.push_back(name);
  }
  // Sorting fixes the copy order, since directory_iterator gives none.
  std::sort(names.begin(), names.end());
  return names;
}

std::string defaultExportFolder(const DataStore& store) { return joinPath(store.dir(), "export"); }

bool exportData(DataStore& store, const std::string& typed, Reporter& out) {
  const std::string target = folderOf(typed);
  // The lambda reports `what` (when not empty) and then kExportFailed, and returns false so that
  // each check can end the export in one statement.
  auto failed = [&](const std::string& what) {
    if (!what.empty()) out.message(what);
    out.message(kExportFailed);
    return false;
  };
  if (target.empty()) return failed("Odredite lokaciju");
  std::error_code ec;
  // The folder is created before sameFolder runs, because equivalent reports false for a path that
  // does not yet exist.
  fs::create_directories(target, ec);
  if (ec || !isDirectory(target)) return failed("Pretinac " + target + " se ne može napraviti: " + ec.message());
  if (sameFolder(target, store.dir())) return failed("Pretinac " + target + " je pretinac s podacima");

  const std::string copied = joinPath(target, Database::kFileName);
  out.status("Kopiram " + std::string(Database::kFileName));
  // The store is built under a temporary name, so an interrupted export never leaves a partial
  // store under the final name.
  const std::string staged = temporaryNameOf(copied);
  Error e = copyStore(store.dir(), staged);
  // An error from faultPoint takes the same path as a failed copy.
  if (!e) e = faultPoint("export.store");
  if (!e) {
    // A journal of an earlier store there belongs to nothing now.
    removeFile(copied + "-wal");
    removeFile(copied + "-shm");
    e = renameSynced(staged, copied);
  }
  if (e) {
    removeFile(staged);
    return failed("Greška kod kopiranja " + std::string(Database::kFileName) + ": " + e.text);
  }
  // Text files are copied only after the store is in place. A failure here ends the export with
  // the new store already in the target.
  for (const std::string& name : dataTextFiles(store.dir())) {
    out.status("Kopiram " + name);
    if (Error c = copyFileReplacing(joinPath(store.dir(), name), joinPath(target, name)))
      return failed("Greška kod kopiranja " + name + ": " + c.text);
  }
  out.status("");
  // The empty message reports only kExportFailed.
  if (!fileExists(copied)) return failed("");
  out.message(kExportDone);
  return true;
}

bool importSourceUsable(const std::string& typed, Reporter& out) {
  const std::string source = folderOf(typed);
  const std::string path = joinPath(source, Database::kFileName);
  if (source.empty() || !fileExists(path)) {
    out.message(kWrongFolder);
    return false;
  }
  auto damaged = [&](const std::string& why) {
    out.status(why);
    out.message(kImportFailed);
    return false;
  };
  std::unique_ptr<Database> db;
  if (Error e = Database::open(path, Database::Mode::ReadOnly, db)) return damaged(e.text);
  if (Error e = db->integrityCheck()) return damaged("Oštećena baza podataka: " + e.text);
  // Only keyed, stored tables that are not views and not marked neverCreated are checked. Columns
  // beyond the declared ones are allowed.
  for (const LabelDef& d : catalogue()) {
    if (d.kind != FileKind::Keyed || d.isView() || d.neverCreated) continue;
    const std::vector<std::string> columns = db->columnsOf(d.table);
    // columnsOf returns nothing for a table that is missing.
    if (columns.empty()) return damaged("Nedostaje datoteka " + d.label);
    for (const FieldDef& f : d.fields)
      if (std::find(columns.begin(), columns.end(), f.name) == columns.end())
        return damaged("Datoteka " + d.label + " nema polje " + f.name);
  }
  return true;
}

bool importData(DataStore& store, const std::string& typed, Reporter& out) {
  const std::string source = folderOf(typed);
  auto failed = [&](const std::string& what) {
    if (!what.empty()) out.status(what);
    out.message(kImportFailed);
    return false;
  };
  // This check comes before importSourceUsable, so the live store is never validated as its own
  // source.
  if (sameFolder(source, store.dir())) return failed("Ulazni pretinac je pretinac s podacima");
  // importSourceUsable has already reported the failure, so nothing more is added here.
  if (!importSourceUsable(source, out)) return false;

  // No run of another window or process may be writing meanwhile.
  std::vector<std::string> labels;
  // Views are left out: they have no rows of their own to hold.
  for (const LabelDef& d : catalogue())
    if (!d.isView()) labels.push_back(d.label);
  RunUnit run(store);
  if (Error e = run.hold(labels)) {
    out.message(e.text);
    return failed("");
  }

  // The text files first, under temporary names: they go in place only
  // once the store has been replaced.
  std::vector<std::pair<std::string, std::string>> staged;
  auto dropStaged = [&] {
    for (auto& [temporary, final] : staged) removeFile(temporary);
  };
  for (const std::string& name : dataTextFiles(source)) {
    // Each text file's final name is inside the live data directory. Only the temporary copy is
    // written at this stage.
    const std::string final = store.pathOf(name), temporary = temporaryNameOf(final);
    if (Error e = copyFileSynced(joinPath(source, name), temporary)) {
      removeFile(temporary);
      dropStaged();
      return failed("Greška kod kopiranja " + name + ": " + e.text);
    }
    staged.emplace_back(temporary, final);
  }

  const std::string kept = store.pathOf(kKeptStore);
  // The snapshot of the current store is taken before anything is replaced. On success it is
  // deleted again at the end.
  if (Error e = copyStore(store.dir(), kept)) {
    removeFile(kept);
    dropStaged();
    return failed("Greška kod spremanja postojećih podataka: " + e.text);
  }
  // The source's run journal names files of its own directory: it is
  // cleared in a staged copy, so the store replaced in one step never
  // holds it.
  const std::string stagedStore = temporaryNameOf(store.pathOf(Database::kFileName));
  std::unique_ptr<Database> from, into;
  // A failure at any step skips the steps after it. The resets and cleanup below still run, so
  // every database is closed before its files are removed.
  Error e = copyStore(source, stagedStore);
  if (!e) e = Database::open(stagedStore, Database::Mode::ReadOnly, from);
  if (!e) e = Database::open(store.pathOf(Database::kFileName), Database::Mode::OpenExisting, into);
  if (!e) e = faultPoint("import.store");
  // The live store is overwritten by the online backup, so other connections see the old store or
  // the new one, never a mix.
  if (!e) e = from->backupTo(*into);
  from.reset();
  into.reset();
  // The copy keeps the source's journal mode: reading it left a WAL beside.
  for (const char* suffix : {"", "-wal", "-shm"}) removeFile(stagedStore + suffix);
  if (e) {
    dropStaged();
    return failed("Postojeći podaci su ostali; spremljeni su i u " + std::string(kKeptStore) + ": " + e.text);
  }
  // The store is the source's now: every text file that can go in place
  // goes; one that cannot keeps its old content and is named, and the old
  // store stays beside.
  std::vector<std::string> notPlaced;
  std::string why;
  // A text file that is not placed leaves its temporary copy removed, and the old file keeps its
  // content. Only the first error's text is reported.
  for (auto& [temporary, final] : staged) {
    Error r = faultPoint("import.texts");
    if (!r) r = renameSynced(temporary, final);
    if (!r) continue;
    removeFile(temporary);
    notPlaced.push_back(fs::path(final).filename().string());
    if (why.empty()) why = r.text;
  }
  if (!notPlaced.empty()) {
    std::string names;
    // The names are joined with ", ", for example "A.TXT, KD_2005.INI".
    for (const std::string& n : notPlaced) names += (names.empty() ? "" : ", ") + n;
    return failed("Baza podataka je zamijenjena, ali datoteke " + names + " nisu prenesene (" + why +
                  "); prijašnja baza je u " + kKeptStore);
  }
  // The kept store is deleted only after every step has succeeded.
  removeFile(kept);
  out.message(kImportDone);
  return true;
}

int previousYear() { return today().year() - 1; }

bool takeOverPreviousYear(DataStore& store, const std::string& typed, TakeOverCounts& counts, Reporter& out) {
  // The counts are reset first, so a caller sees zeros when the take-over is refused early.
  counts = {};
  const std::string source = folderOf(typed);
  if (sameFolder(source, store.dir())) {
    out.message("Podaci iz " + std::to_string(previousYear()) + ". godine ne mogu se preuzeti iz tekućeg pretinca");
    return false;
  }
  std::unique_ptr<DataStore> previous;
  if (Error e = DataStore::openReadOnly(source, previous)) {
    out.message("Nema podataka iz " + std::to_string(previousYear()) + ". godine u " + source + ": " + e.text);
    return false;
  }
  RunUnit run(store);
  // Only the two tables that are written get held. begin opens the run that the commit at the end
  // closes.
  Error e = run.hold({"TBPOSLOD", "TBZAPOSL"});
  if (!e) e = run.begin();
  if (e) {
    out.message(e.text);
    return false;
  }
  auto failed = [&](const std::string& what, const Error& error) {
    out.message(what + error.text);
    return false;  // the run rolls back
  };

  // The register replaced as a whole.
  File<TBPOSLOD> pos(store), oldPos(*previous);
  if ((e = pos.open())) return failed("Open TBPOSLOD ", e);
  if ((e = oldPos.open())) return failed("Open TBPOSLOD ", e);
  {
    RecordFile raw(store, "TBPOSLOD");
    if ((e = raw.open())) return failed("Open TBPOSLOD ", e);
    Record r = raw.blank();
    if ((e = raw.set("KEYREDBROJ"))) return failed("Greška. ", e);
    // The row ids are collected before any row is deleted, so erasing does not disturb the scan
    // over KEYREDBROJ.
    std::vector<std::int64_t> rowids;
    while (!raw.next(r)) rowids.push_back(r.rowid);
    for (std::int64_t id : rowids) {
      r.rowid = id;
      if ((e = raw.erase(r))) return failed("Greška. ", e);
    }
  }
  if ((e = oldPos.setStart("KEYREDBROJ"))) return failed("Greška. ", e);
  // The loop ends at the first error from next. The rows are copied unchanged, in KEYREDBROJ
  // order.
  for (Error n; !(n = oldPos.next());) {
    pos.rec = oldPos.rec;
    if ((e = pos.add())) return failed("Greška.  ", e);
    ++counts.obligors;
  }

  // The employees added, period and amounts cleared.
  File<TBZAPOSL> rad(store), zap(*previous);
  if ((e = rad.open())) return failed("Open TBZAPOSL ", e);
  if ((e = zap.open())) return failed("Open ZAP" + std::to_string(previousYear()) + " ", e);
  if ((e = zap.setStart("KEYOSOBA"))) return failed("Greška. ", e);
  for (Error n; !(n = zap.next());) {
    ++counts.read;
    const TBZAPOSL& old = zap.rec;
    // Fields that are not assigned below keep the values TBZAPOSL's default constructor gives
    // them.
    TBZAPOSL row;
    row.REDBROJ = old.REDBROJ;
    row.JMBG = old.JMBG;
    row.PREZIME = old.PREZIME;
    row.OPCINA = old.OPCINA;
    row.VRSOBV = old.VRSOBV;
    row.VRSTAUPLA = old.VRSTAUPLA;
    row.CLANDN = old.CLANDN;
    row.OSNOVA1 = old.OSNOVA1;
    row.OSNOVA3 = old.OSNOVA3;
    row.OSNOVA4 = old.OSNOVA4;
    row.OSNOVA5 = old.OSNOVA5;
    row.GODOBRA = 0;
    row.MJEOBRA = 0;
    row.ODDANA = 1;
    row.DODANA = 31;
    rad.rec = row;
    if ((e = rad.add())) return failed("Greška.  ", e);
    ++counts.written;
    // The status line is updated at every hundredth row read, for example at 100 and 200, not at
    // 150.
    if (counts.read % 100 == 0) out.status("Procitano:" + std::to_string(counts.read));
  }
  if ((e = faultPoint("takeover.commit"))) return failed("Greška. ", e);
  if ((e = run.commit())) return failed("Greška. ", e);
  // When the previous year has no employee rows, no count is reported, even though the register
  // was still replaced.
  if (counts.read > 0)
    out.message("Procitano:" + std::to_string(counts.read) + " upisano:" + std::to_string(counts.written));
  return true;
}

}  // namespace kdm
