#include "platform/sqlite_store.h"

#include <filesystem>

#include "platform/text.h"

namespace kdm {
namespace {

// SQLite passes lengths and no terminator, so both sides become sized string_views; the sign of
// collate()'s result gives the order.
int collateCallback(void*, int lenA, const void* a, int lenB, const void* b) {
  return collate(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lenA)),
                 std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lenB)));
}

}  // namespace

Error Database::lastError(int rc) const {
  // The classes the user can act on are said in the program's words; any
  // other failure keeps SQLite's own text as its detail.
  switch (rc & 0xFF) {
    // The low byte is the primary result code, so an extended code such as an I/O write error
    // falls into its class.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return makeError(ErrorCode::NotADatabase, std::string(errorText(ErrorCode::NotADatabase)) + " (" + path_ + ")");
    case SQLITE_CANTOPEN:
      return makeError(ErrorCode::FileNotFound, "Datoteka podataka se ne može otvoriti: " + path_);
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return makeError(ErrorCode::AccessDenied, "Datoteka podataka se može samo čitati: " + path_);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return makeError(ErrorCode::FileLocked, "Datoteku podataka koristi drugi program: " + path_);
    case SQLITE_FULL:
      return makeError(ErrorCode::WriteError, "Nema mjesta na disku za datoteku podataka: " + path_);
    case SQLITE_IOERR:
      return makeError(ErrorCode::WriteError, "Greška ulaza ili izlaza na datoteci podataka: " + path_);
    default:
      return makeError(ErrorCode::DatabaseError, std::string(errorText(ErrorCode::DatabaseError)) + ": " +
                                                     (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
  }
}

Error Database::open(const std::string& path, Mode mode, std::unique_ptr<Database>& out) {
  std::unique_ptr<Database> db(new Database());
  db->path_ = path;
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
              : mode == Mode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                     : SQLITE_OPEN_READWRITE;
  // With NOMUTEX the connection has no locking of its own and must be used by one thread at a
  // time. On failure db still owns the handle, and its destructor closes it.
  int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return db->lastError(rc);
  sqlite3_extended_result_codes(db->db_, 0);
  // A writer waits up to 5 s for another connection's lock before SQLITE_BUSY, which is reported
  // as FileLocked.
  sqlite3_busy_timeout(db->db_, 5000);
  // Registered before any statement runs, since tables and indexes declared with KDM_HR cannot be
  // used without it.
  sqlite3_create_collation_v2(db->db_, "KDM_HR", SQLITE_UTF8, nullptr, collateCallback, nullptr);
  // Reading the schema tells a damaged or foreign file at once.
  Error e = db->exec("SELECT count(*) FROM sqlite_master");
  if (e) return e;
  // Before the journal mode is set: that alone would write to the file.
  if ((e = db->checkIdentity(mode))) return e;
  // A read-only open never changes the file.
  if (mode != Mode::ReadOnly) {
    if ((e = db->exec("PRAGMA journal_mode=WAL"))) return e;
    if ((e = db->exec("PRAGMA synchronous=FULL"))) return e;
    if ((e = db->exec("PRAGMA foreign_keys=OFF"))) return e;
  }
  // out is set only when every step has succeeded.
  out = std::move(db);
  return ok();
}

std::vector<std::string> Database::columnsOf(const std::string& table) {
  std::vector<std::string> columns;
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "SELECT name FROM pragma_table_info(?1)";
  // A missing table yields no rows, and a failed prepare also gives an empty list.
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return columns;
}

Error Database::integrityCheck() {
  sqlite3_stmt* stmt = nullptr;
  // The argument 1 stops after the first finding; a clean file returns the single row ok.
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  std::string result;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return lastError(rc);
  // Any finding is returned as NotADatabase, with SQLite's text.
  if (result != "ok") return makeError(ErrorCode::NotADatabase, result);
  return ok();
}

Error Database::backupTo(Database& to) {
  sqlite3_backup* backup = sqlite3_backup_init(to.db_, "main", db_, "main");
  if (!backup) return to.lastError(sqlite3_errcode(to.db_));
  // -1 copies all pages in one step. finish runs whatever the step returned, so the backup is
  // always freed, and the step's error is reported first. Errors are read from the destination
  // connection.
  int rc = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return to.lastError(rc);
  if (finished != SQLITE_OK) return to.lastError(finished);
  return ok();
}

Error Database::pragmaValue(const char* name, std::int64_t& value) {
  sqlite3_stmt* stmt = nullptr;
  std::string sql = std::string("PRAGMA ") + name;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      value = sqlite3_column_int64(stmt, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_OK ? ok() : lastError(rc);
}

Error Database::checkIdentity(Mode mode) {
  std::int64_t applicationId = 0, version = 0, objects = 0;
  if (Error e = pragmaValue("application_id", applicationId)) return e;
  if (Error e = pragmaValue("user_version", version)) return e;
  {
    Error e;
    Statement* s = prepare("SELECT count(*) FROM sqlite_master", e);
    if (!s) return e;
    int rc = s->step();
    if (rc != SQLITE_ROW) return lastError(rc);
    objects = s->int64(0);
    // Reset so that the cached statement ends its read.
    s->reset();
  }
  const std::string refused = "Nije baza podataka programa kdm: " + path_;
  // For example, our id with user_version 2 is refused, while user_version 0 is accepted and
  // marked on the next writable open.
  if (applicationId == kApplicationId) {
    if (version > kSchemaVersion)
      return makeError(ErrorCode::NotADatabase, "Bazu podataka " + path_ +
                                                    " napravila je novija inačica programa kdm (inačica baze " +
                                                    std::to_string(version) + ", ovaj program poznaje do " +
                                                    std::to_string(kSchemaVersion) + "); ostavljena je nepromijenjena");
    needsMark_ = version < kSchemaVersion && mode != Mode::ReadOnly;
    return ok();
  }
  if (applicationId == 0 && version == 0) {
    if (objects == 0) {
      // An empty file, or a database with nothing in it: only kdm init
      // makes a store of it.
      if (mode == Mode::Create) {
        needsMark_ = true;
        return ok();
      }
      std::error_code ec;
      // Tells a zero-length file from a SQLite file without objects, for the message; an error
      // reading the size counts as not zero-length.
      bool zeroLength = std::filesystem::file_size(path_, ec) == 0 && !ec;
      return makeError(ErrorCode::NotADatabase, refused + (zeroLength ? " je prazna datoteka" : " je prazna baza podataka") +
                                                    " (bazu stvara naredba kdm init)");
    }
    // Made by kdm before stores were marked: it holds our parameters and
    // obligors.
    if (tableExists("APLPARAM") && tableExists("TBPOSLOD")) {
      needsMark_ = mode != Mode::ReadOnly;
      return ok();
    }
  }
  // Reached for a foreign application_id, for a nonzero user_version without our id, or for
  // objects without both legacy tables.
  return makeError(ErrorCode::NotADatabase, refused + " je baza podataka drugog programa; ostavljena je nepromijenjena");
}

Error Database::mark() {
  if (Error e = exec("PRAGMA application_id=" + std::to_string(kApplicationId))) return e;
  if (Error e = exec("PRAGMA user_version=" + std::to_string(kSchemaVersion))) return e;
  needsMark_ = false;
  return ok();
}

Database::~Database() {
  // Statements are finalized first, so the connection can close fully instead of lingering.
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
}

Error Database::exec(const std::string& sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
  // SQLite's message is dropped here; lastError() builds the text instead.
  sqlite3_free(msg);
  if (rc != SQLITE_OK) return lastError(rc);
  return ok();
}

Statement* Database::prepare(const std::string& sql, Error& error) {
  // The cache is keyed by exact SQL text, and a hit is reset with its bindings cleared. Callers
  // that share the same text must therefore finish with the statement before preparing that text
  // again. The pointer stays owned by the database.
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    it->second->reset();
    return it->second.get();
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    error = lastError(rc);
    sqlite3_finalize(stmt);
    return nullptr;
  }
  auto& slot = statements_[sql];
  slot = std::make_unique<Statement>(stmt);
  return slot.get();
}

bool Database::tableExists(const std::string& table) {
  Error e;
  // Only tables count; views and indexes of that name do not. A failed prepare answers false.
  Statement* s = prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", e);
  if (!s) return false;
  s->bind(1, table);
  bool found = s->step() == SQLITE_ROW;
  s->reset();
  return found;
}

Error Database::begin() {
  // BEGIN IMMEDIATE takes the write lock at the start, so a busy store fails here rather than
  // midway. For example, two begin() calls run BEGIN IMMEDIATE and then SAVEPOINT kdm1, leaving
  // depth 2.
  Error e = depth_ == 0 ? exec("BEGIN IMMEDIATE") : exec("SAVEPOINT kdm" + std::to_string(depth_));
  if (!e) ++depth_;
  return e;
}

Error Database::commit() {
  if (depth_ == 0) return ok();
  // Depth drops even when the statement fails. A failed final COMMIT is rolled back, so no
  // transaction stays open. Committing at depth 0 does nothing.
  --depth_;
  Error e = depth_ == 0 ? exec("COMMIT") : exec("RELEASE kdm" + std::to_string(depth_));
  if (e && depth_ == 0) exec("ROLLBACK");
  return e;
}

void Database::rollback() {
  if (depth_ == 0) return;
  --depth_;
  // Counted for savepoints too, since their rows change as well.
  ++rollbacks_;
  if (depth_ == 0) {
    exec("ROLLBACK");
  } else {
    std::string name = "kdm" + std::to_string(depth_);
    exec("ROLLBACK TO " + name);
    // ROLLBACK TO keeps the savepoint on the stack, so it is released afterwards.
    exec("RELEASE " + name);
  }
}

Error Database::acquire(const std::string& table, bool exclusive, const void* owner) {
  // For example, while owner A holds a shared open, owner B's exclusive request is refused. A's
  // own exclusive request succeeds, and repeating it does not take the directory lock again.
  LockState& lock = locks_[table];
  bool others = false;
  for (auto& [who, count] : lock.shared)
    if (who != owner && count > 0) others = true;
  if ((lock.exclusive && lock.exclusive != owner) || (exclusive && others))
    return makeError(ErrorCode::FileLocked, std::string(errorText(ErrorCode::FileLocked)) + ": " + table);
  if (exclusive) {
    if (lock.exclusive != owner)
      if (Error e = hold(table)) return e;
    lock.exclusive = owner;
  } else {
    // Shared opens are counted per owner and take no directory lock.
    ++lock.shared[owner];
  }
  return ok();
}

Error Database::hold(const std::string& name) {
  if (!directoryLocks_)
    directoryLocks_ = std::make_unique<DirectoryLocks>(std::filesystem::path(path_).parent_path().string());
  return directoryLocks_->lock(name);
}

void Database::letGo(const std::string& name) {
  if (directoryLocks_) directoryLocks_->unlock(name);
}

void Database::release(const std::string& table, const void* owner) {
  auto it = locks_.find(table);
  if (it == locks_.end()) return;
  // The directory lock is let go once per exclusive hold, while shared counts drop and vanish at
  // zero. An unknown table or owner changes nothing.
  if (it->second.exclusive == owner) {
    it->second.exclusive = nullptr;
    letGo(table);
  }
  auto s = it->second.shared.find(owner);
  if (s != it->second.shared.end() && --s->second <= 0) it->second.shared.erase(s);
}

}  // namespace kdm
