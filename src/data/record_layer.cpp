/*
 * Keeps the catalogue's keyed files in one SQLite database under a data directory. DataStore opens
 * it, creates any missing tables and indexes, and caches record counts between changes. RecordFile
 * locks one table through the database, reads it in key order through a resumable cursor or by
 * ranges for paged lists, and writes records after fitting and validating them. Deletes follow the
 * cascading relations. Text values are stored trimmed of trailing blanks, and empty means '' or 0,
 * which is what the partial indexes leave out.
 */
#include "data/record_layer.h"

#include "data/run_unit.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "platform/files.h"
#include "platform/text.h"

namespace kdm {
namespace {

// Every table and column name is wrapped in double quotes, so a field name that happens to be an
// SQL keyword still works.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// rowid is column 0 and field i is column i + 1; readRow depends on this order.
std::string selectList(const LabelDef& d) {
  std::string s = "rowid";
  for (auto& f : d.fields) s += "," + quoted(f.name);
  return s;
}

// Columns are NOT NULL with defaults '' and 0, which match the empty tests in keptByKey. Text
// sorts and compares with the KDM_HR collation.
std::string columnType(const FieldDef& f) {
  return f.isText() ? "TEXT NOT NULL DEFAULT '' COLLATE KDM_HR" : "INTEGER NOT NULL DEFAULT 0";
}

// The condition that leaves out records whose key fields are all empty;
// the same text is the WHERE of the partial index, so the planner uses it.
std::string keptByKey(const LabelDef& d, const KeyDef& k) {
  // For the components REDBROJ (number) and JMBG (text) this gives NOT ("REDBROJ"=0 AND
  // "JMBG"=''). A record is left out only when every component is empty.
  std::string s = "NOT (";
  for (std::size_t i = 0; i < k.components.size(); ++i) {
    const FieldDef& f = d.fields[k.components[i]];
    if (i) s += " AND ";
    s += quoted(f.name) + (f.isText() ? "=''" : "=0");
  }
  return s + ")";
}

// The suffix is appended to every column, so passing " DESC" reverses the whole key order.
std::string componentList(const LabelDef& d, const KeyDef& k, const char* suffix = "") {
  std::string s;
  for (std::size_t i = 0; i < k.components.size(); ++i) {
    if (i) s += ",";
    s += quoted(d.fields[k.components[i]].name) + suffix;
  }
  return s;
}

void bindField(sqlite3_stmt* st, int index, const Record& r, int field) {
  if (r.def().fields[field].isText()) {
    // Binds text trimmed the same way it is stored, so a value padded with blanks still matches.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are only a view into the record.
    std::string_view t = trimRight(r.text(field));
    sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_int64(st, index, r.integer(field));
  }
}

// Expects the column layout of selectList. A NULL text column reads as an empty string, and the
// byte count keeps any embedded zero bytes.
void readRow(sqlite3_stmt* st, Record& r) {
  r.rowid = sqlite3_column_int64(st, 0);
  const auto& fields = r.def().fields;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    if (fields[i].isText()) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i + 1));
      r.setText(i, p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i + 1))) : std::string());
    } else {
      r.setInteger(i, sqlite3_column_int64(st, i + 1));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- DataStore

Error DataStore::open(const std::string& dir, bool create, std::unique_ptr<DataStore>& out) {
  // out is set only after every step succeeds; on any error the half-opened store is discarded.
  if (!isDirectory(dir))
    return makeError(ErrorCode::PathNotFound, "Mapa podataka nije pronađena: " + dir);
  std::string path = joinPath(dir, Database::kFileName);
  if (!create && !fileExists(path))
    return makeError(ErrorCode::FileNotFound,
                     "U mapi " + dir + " nema podataka programa kdm: nedostaje " + Database::kFileName + " (pokrenite kdm init)");
  std::unique_ptr<DataStore> store(new DataStore());
  store->dir_ = dir;
  Error e = Database::open(path, create ? Database::Mode::Create : Database::Mode::OpenExisting, store->db_);
  if (e) return e;
  if ((e = store->createSchema())) return e;
  // A run stopped between its commit and its renames is finished first.
  if ((e = finishInterruptedRuns(*store))) return e;
  out = std::move(store);
  return ok();
}

// Opens without creating the schema or finishing interrupted runs, since a read-only connection
// cannot write.
Error DataStore::openReadOnly(const std::string& dir, std::unique_ptr<DataStore>& out) {
  const std::string path = joinPath(dir, Database::kFileName);
  if (!fileExists(path)) return makeError(ErrorCode::FileNotFound, path);
  std::unique_ptr<DataStore> store(new DataStore());
  store->dir_ = dir;
  if (Error e = Database::open(path, Database::Mode::ReadOnly, store->db_)) return e;
  out = std::move(store);
  return ok();
}

std::string DataStore::pathOf(const std::string& diskName) const { return joinPath(dir_, diskName); }

std::pair<std::int64_t, std::int64_t> DataStore::changeMark() {
  std::int64_t version = -1;
  Error e;
  if (Statement* st = db_->prepare("PRAGMA data_version", e)) {
    if (st->step() == SQLITE_ROW) version = st->int64(0);
    st->reset();
  }
  return {sqlite3_total_changes64(db_->handle()), version};
}

// A count is reused only while both marks equal those taken when the counts were stored. Any
// difference drops every cached count and re-marks.
bool DataStore::knownCount(const std::string& query, std::int64_t& n) {
  // Inside a transaction a count may take in rows that a rollback takes
  // back without changing either mark.
  if (!sqlite3_get_autocommit(db_->handle())) {
    countsMark_ = {-1, -1};
    return false;
  }
  auto mark = changeMark();
  // An unknown data_version (-1) never matches, so nothing is served from the cache until the
  // version can be read.
  if (mark != countsMark_ || mark.second < 0) {
    counts_.clear();
    countsMark_ = mark;
    return false;
  }
  auto it = counts_.find(query);
  if (it == counts_.end()) return false;
  n = it->second.n;
  return true;
}

// wholeFile counts have no WHERE. rowsUpdated keeps them, since an update never changes a table's
// row count.
void DataStore::rememberCount(const std::string& query, std::int64_t n, bool wholeFile) {
  if (countsMark_.second < 0 || !sqlite3_get_autocommit(db_->handle())) return;
  // A handful of lists are open at a time; past that, start afresh.
  if (counts_.size() >= 64) counts_.clear();
  counts_[query] = {n, wholeFile};
}

void DataStore::rowsUpdated(std::int64_t changes) {
  // Inside a transaction the marks differ afterwards and every count goes.
  if (!sqlite3_get_autocommit(db_->handle())) return;
  // Counts over a range are dropped because an update may move a record into or out of the range.
  for (auto it = counts_.begin(); it != counts_.end();)
    it = it->second.wholeFile ? std::next(it) : counts_.erase(it);
  // Only changes made since the marks were taken count; earlier ones keep
  // them apart.
  countsMark_.first += changes;
}

Error DataStore::createSchema() {
  // Only a store that lacks something is written to: an open must not wait
  // for the write lock that a run of another process holds.
  std::set<std::string> present;
  {
    Error e;
    // Names of existing tables and indexes are collected up front, so deciding whether anything is
    // missing needs no write.
    Statement* st = db_->prepare("SELECT name FROM sqlite_master WHERE type IN ('table','index')", e);
    if (!st) return e;
    while (st->step() == SQLITE_ROW) present.insert(std::string(st->text(0)));
    st->reset();
  }
  bool complete = !db_->needsMark();
  for (const LabelDef& d : catalogue()) {
    if (d.kind != FileKind::Keyed || d.isView() || d.neverCreated) continue;
    // Keyed, non-view, created labels need their table plus one index per key, named table_key,
    // for example TBPOSLOD_KEYMB.
    complete = complete && present.count(d.table);
    for (const KeyDef& k : d.keys) complete = complete && present.count(d.table + "_" + k.name);
  }
  if (complete) return ok();

  // Everything missing is created in one transaction, so a failure leaves no partial schema
  // committed.
  Transaction tx(*db_);
  if (tx.error()) return tx.error();
  for (const LabelDef& d : catalogue()) {
    if (d.kind != FileKind::Keyed || d.isView() || d.neverCreated) continue;
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(d.table) + " (";
    for (std::size_t i = 0; i < d.fields.size(); ++i)
      sql += (i ? ", " : "") + quoted(d.fields[i].name) + " " + columnType(d.fields[i]);
    sql += ")";
    if (Error e = db_->exec(sql)) return e;
    for (const KeyDef& k : d.keys) {
      std::string idx = "CREATE " + std::string(k.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                        quoted(d.table + "_" + k.name) + " ON " + quoted(d.table) + " (" + componentList(d, k) + ")";
      // A unique excludeEmpty key lets any number of records with all-empty components coexist,
      // because they are not in the index at all.
      if (k.excludeEmpty) idx += " WHERE " + keptByKey(d, k);
      if (Error e = db_->exec(idx)) return e;
    }
  }
  // The mark commits with the tables it vouches for.
  if (db_->needsMark())
    if (Error e = db_->mark()) return e;
  return tx.commit();
}

// --------------------------------------------------------------- RecordFile

// A positioned read: a live statement stepping in key order, re-issued
// from the last record returned whenever the table was written meanwhile
// or the direction changes.
struct RecordFile::Cursor {
  // key is nullptr for rowid order. from is the inclusive start given to set. last is the record
  // returned most recently, which a re-issue resumes strictly past. seen is the table's generation
  // plus the rollback count when the statement was prepared.
  const KeyDef* key = nullptr;
  Record from;
  bool hasFrom = false;
  Record last;
  bool hasLast = false;
  bool forward = true;
  sqlite3_stmt* stmt = nullptr;
  std::uint64_t* generation = nullptr;
  std::uint64_t seen = 0;
  bool done = false;

  ~Cursor() { sqlite3_finalize(stmt); }
  void drop() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
};

RecordFile::RecordFile(DataStore& store, const LabelDef& def) : store_(store), def_(&def), label_(def.label) {}

// def_ may be nullptr for an unknown label; open reports it by label_.
RecordFile::RecordFile(DataStore& store, const std::string& label)
    : store_(store), def_(findLabel(label)), label_(label) {}

RecordFile::~RecordFile() { close(); }

// Refuses unknown and text labels. An already open file is closed first, which drops its cursor
// and lock. A neverCreated table must already exist.
Error RecordFile::open(OpenMode mode) {
  if (!def_) return makeError(ErrorCode::UnknownLabel, std::string(errorText(ErrorCode::UnknownLabel)) + ": " + label_);
  if (def_->kind != FileKind::Keyed)
    return makeError(ErrorCode::UnknownLabel, def_->label + " je tekstualna datoteka, a ne datoteka s ključevima");
  if (open_) close();
  if (def_->neverCreated && !store_.db().tableExists(def_->table))
    return makeError(ErrorCode::FileNotFound, std::string(errorText(ErrorCode::FileNotFound)) + ": " + def_->diskName);
  // The table's lock is taken for this object, exclusive or shared by mode, and released in close.
  if (Error e = store_.db().acquire(def_->table, mode == OpenMode::Exclusive, this)) return e;
  open_ = true;
  mode_ = mode;
  return ok();
}

void RecordFile::close() {
  // The cursor's statement is finalized before the lock is released.
  cursor_.reset();
  if (open_) store_.db().release(def_->table, this);
  open_ = false;
}

Error RecordFile::requireOpen() const {
  if (!open_) return makeError(ErrorCode::FileNotOpen, std::string(errorText(ErrorCode::FileNotOpen)) + ": " +
                                                          (def_ ? def_->diskName : label_));
  return ok();
}

Error RecordFile::translate(int rc) const { return store_.db().lastError(rc); }

Error RecordFile::get(const std::string& keyName, Record& rec) {
  const KeyDef* k = def_ ? def_->key(keyName) : nullptr;
  if (!k) return makeError(ErrorCode::UnknownKey, std::string(errorText(ErrorCode::UnknownKey)) + ": " + keyName);
  return get(*k, rec);
}

// Looks up the record whose key components equal those in rec; rec is both the search values and
// the result. Among duplicates the lowest rowid wins. On success rec is overwritten; when nothing
// matches it returns RecordNotFound and rec is untouched.
Error RecordFile::get(const KeyDef& key, Record& rec) {
  if (Error e = requireOpen()) return e;
  std::string sql = "SELECT " + selectList(*def_) + " FROM " + quoted(def_->table) + " WHERE ";
  for (std::size_t i = 0; i < key.components.size(); ++i)
    sql += (i ? " AND " : "") + quoted(def_->fields[key.components[i]].name) + "=?" + std::to_string(i + 1);
  if (key.excludeEmpty) sql += " AND " + keptByKey(*def_, key);
  sql += " ORDER BY " + componentList(*def_, key) + ",rowid LIMIT 1";
  Error e;
  Statement* st = store_.db().prepare(sql, e);
  if (!st) return e;
  for (std::size_t i = 0; i < key.components.size(); ++i) bindField(st->raw(), static_cast<int>(i + 1), rec, key.components[i]);
  int rc = st->step();
  if (rc == SQLITE_ROW) {
    readRow(st->raw(), rec);
    st->reset();
    return ok();
  }
  st->reset();
  if (rc == SQLITE_DONE) return makeError(ErrorCode::RecordNotFound);
  return translate(rc);
}

// An empty key name selects rowid order.
Error RecordFile::set(const std::string& keyName, const Record* from) {
  const KeyDef* k = nullptr;
  if (!keyName.empty()) {
    k = def_ ? def_->key(keyName) : nullptr;
    if (!k) return makeError(ErrorCode::UnknownKey, std::string(errorText(ErrorCode::UnknownKey)) + ": " + keyName);
  }
  return set(k, from);
}

// Replaces any previous cursor, so the next step starts afresh at from (inclusive) or at the first
// record of the order. The statement is prepared lazily on that step.
Error RecordFile::set(const KeyDef* key, const Record* from) {
  if (Error e = requireOpen()) return e;
  cursor_ = std::make_unique<Cursor>();
  cursor_->key = key;
  cursor_->generation = store_.generation(def_->table);
  if (from) {
    cursor_->from = *from;
    cursor_->hasFrom = true;
  }
  return ok();
}

// After a record has been returned, it resumes strictly past it with the rowid as tie-breaker.
// Example: last (5, "123", 1) with rowid 40 on KEYRBRFIRME gives ("REDBROJ","JMBG","DODANA",rowid)
// > (?,?,?,?). Before any record, from is inclusive in either direction (>= or <=) without the
// rowid.
Error RecordFile::fetch(bool forward) {
  Cursor& c = *cursor_;
  c.drop();
  c.forward = forward;
  c.done = false;
  c.seen = *c.generation + store_.db().rollbacks();
  const char* cmp = forward ? ">" : "<";
  const char* dir = forward ? "" : " DESC";
  std::string sql = "SELECT " + selectList(*def_) + " FROM " + quoted(def_->table);
  std::vector<std::string> where;
  std::vector<std::pair<const Record*, int>> binds;  // record, field (-1: rowid)
  if (c.key) {
    std::string cols = componentList(*def_, *c.key);
    if (c.hasLast) {
      std::string params;
      for (std::size_t i = 0; i <= c.key->components.size(); ++i) params += (i ? ",?" : "?");
      where.push_back("(" + cols + ",rowid) " + cmp + " (" + params + ")");
      for (int f : c.key->components) binds.emplace_back(&c.last, f);
      binds.emplace_back(&c.last, -1);
    } else if (c.hasFrom) {
      std::string params;
      for (std::size_t i = 0; i < c.key->components.size(); ++i) params += (i ? ",?" : "?");
      where.push_back("(" + cols + ") " + cmp + "= (" + params + ")");
      for (int f : c.key->components) binds.emplace_back(&c.from, f);
    }
    if (c.key->excludeEmpty) where.push_back(keptByKey(*def_, *c.key));
    // where holds at most two parts: the position condition and the empty rule.
    sql += where.empty() ? "" : " WHERE " + where[0] + (where.size() > 1 ? " AND " + where[1] : "");
    sql += " ORDER BY " + componentList(*def_, *c.key, dir) + ",rowid" + dir;
  } else {
    if (c.hasLast) {
      sql += std::string(" WHERE rowid ") + cmp + " ?";
      binds.emplace_back(&c.last, -1);
    } else if (c.hasFrom) {
      sql += std::string(" WHERE rowid ") + cmp + "= ?";
      binds.emplace_back(&c.from, -1);
    }
    sql += std::string(" ORDER BY rowid") + dir;
  }
  int rc = sqlite3_prepare_v2(store_.db().handle(), sql.c_str(), -1, &c.stmt, nullptr);
  if (rc != SQLITE_OK) return translate(rc);
  for (std::size_t i = 0; i < binds.size(); ++i) {
    auto [rec, field] = binds[i];
    if (field < 0)
      sqlite3_bind_int64(c.stmt, static_cast<int>(i + 1), rec->rowid);
    else
      bindField(c.stmt, static_cast<int>(i + 1), *rec, field);
  }
  return ok();
}

Error RecordFile::step(Record& rec, bool forward) {
  if (Error e = requireOpen()) return e;
  // step without set reads in rowid order from the start.
  if (!cursor_) set(static_cast<const KeyDef*>(nullptr), nullptr);
  Cursor& c = *cursor_;
  // A write to this table or a rollback anywhere changes the sum, so the statement is prepared
  // again from last rather than stepping rows it may no longer see correctly.
  bool stale = c.seen != *c.generation + store_.db().rollbacks();
  // An exhausted cursor answers without a query until the table changes or the direction turns.
  if (c.done && c.forward == forward && !stale) return makeError(ErrorCode::NoMoreRecords);
  // Turning direction re-issues from last, exclusive: after records 1, 2, 3 forward, previous
  // returns 2, not 3 again.
  if (!c.stmt || c.forward != forward || stale)
    if (Error e = fetch(forward)) return e;
  int rc = sqlite3_step(c.stmt);
  if (rc == SQLITE_DONE) {
    c.done = true;
    return makeError(ErrorCode::NoMoreRecords);
  }
  if (rc != SQLITE_ROW) {
    Error e = translate(rc);
    c.drop();
    return e;
  }
  // A record of another label, or one never built, is replaced by an empty record of this label
  // before reading.
  if (!rec.valid() || &rec.def() != def_) rec = Record(*def_);
  readRow(c.stmt, rec);
  c.last = rec;
  c.hasLast = true;
  return ok();
}

Error RecordFile::next(Record& rec) { return step(rec, true); }
Error RecordFile::previous(Record& rec) { return step(rec, false); }

// Only single-field auto keys are filled, and only when the field is 0. The value is the stored
// maximum plus 1: with 7 stored it becomes 8, and in an empty table it becomes 1.
Error RecordFile::assignAutoNumbers(Record& rec) {
  for (const KeyDef& k : def_->keys) {
    if (!k.autoNumber || k.components.size() != 1) continue;
    int f = k.components[0];
    if (rec.integer(f) != 0) continue;
    Error e;
    Statement* st = store_.db().prepare(
        "SELECT coalesce(max(" + quoted(def_->fields[f].name) + "),0)+1 FROM " + quoted(def_->table), e);
    if (!st) return e;
    int rc = st->step();
    if (rc != SQLITE_ROW) {
      st->reset();
      return translate(rc);
    }
    rec.setInteger(f, st->int64(0));
    st->reset();
  }
  return ok();
}

// Gives a new record the label's defaults, parsed like input so they are checked, and then its
// auto numbers.
Error RecordFile::prime(Record& rec) {
  if (Error e = requireOpen()) return e;
  rec = Record(*def_);
  for (const DefaultValue& d : def_->defaults)
    if (Error e = rec.parse(d.field, d.value)) return e;
  return assignAutoNumbers(rec);
}

Error RecordFile::validate(const Record& rec) const { return validateRecord(*def_, rec); }

// insertRow chooses INSERT or UPDATE by rowid. layer adds auto numbering on insert and the label's
// range checks. Records of a view pass the check on table, since a view shares its base's table.
Error RecordFile::write(Record& rec, bool insertRow, bool layer) {
  if (Error e = requireOpen()) return e;
  if (!rec.valid() || rec.def().table != def_->table)
    return makeError(ErrorCode::InvalidValue, "Datoteci " + def_->label + " predan je zapis druge datoteke");
  if (!insertRow && rec.rowid == 0) return makeError(ErrorCode::RecordNotFound);
  if (layer && insertRow)
    if (Error e = assignAutoNumbers(rec)) return e;
  // Trailing blanks are trimmed in rec itself, so after a write the record in memory holds exactly
  // what was stored.
  for (int i = 0; i < rec.size(); ++i) {
    if (Error e = checkFits(rec, i)) return e;
    if (def_->fields[i].isText()) {
      std::string_view t = trimRight(rec.text(i));
      if (t.size() != rec.text(i).size()) rec.setText(i, std::string(t));
    }
  }
  if (layer)
    if (Error e = validate(rec)) return e;

  // The SQL of each statement kind is built once per RecordFile and reused; only the values are
  // rebound.
  std::string& sql = insertRow ? insertSql_ : updateSql_;
  if (sql.empty()) {
    if (insertRow) {
      std::string cols, params;
      for (std::size_t i = 0; i < def_->fields.size(); ++i) {
        cols += (i ? "," : "") + quoted(def_->fields[i].name);
        params += i ? ",?" : "?";
      }
      sql = "INSERT INTO " + quoted(def_->table) + " (" + cols + ") VALUES (" + params + ")";
    } else {
      sql = "UPDATE " + quoted(def_->table) + " SET ";
      for (std::size_t i = 0; i < def_->fields.size(); ++i)
        sql += (i ? "," : "") + quoted(def_->fields[i].name) + "=?";
      sql += " WHERE rowid=?";
    }
  }
  Error e;
  Statement* st = store_.db().prepare(sql, e);
  if (!st) return e;
  for (int i = 0; i < rec.size(); ++i) bindField(st->raw(), i + 1, rec, i);
  if (!insertRow) st->bind(rec.size() + 1, rec.rowid);
  int rc = st->step();
  st->reset();
  // On a constraint failure it looks for the unique key that clashes and names its description;
  // the label is named when none is found.
  if (rc == SQLITE_CONSTRAINT) {
    const KeyDef* k = duplicatedKey(rec, insertRow ? 0 : rec.rowid);
    return makeError(ErrorCode::DuplicateKey, std::string(errorText(ErrorCode::DuplicateKey)) + ": " +
                                                  (k ? k->description : def_->label));
  }
  if (rc != SQLITE_DONE) return translate(rc);
  // Updates pass their change count to rowsUpdated. An insert does not, so the store's change
  // total moves and every cached count is dropped.
  if (insertRow)
    rec.rowid = sqlite3_last_insert_rowid(store_.db().handle());
  else if (sqlite3_changes(store_.db().handle()) == 0)
    return makeError(ErrorCode::RecordNotFound);
  else
    store_.rowsUpdated(sqlite3_changes(store_.db().handle()));
  store_.touched(def_->table);
  return ok();
}

// The first unique key, in declaration order, that another record already
// holds with the values of `rec`; `self` is the rowid of the record being
// changed (0 for a new one).
const KeyDef* RecordFile::duplicatedKey(const Record& rec, std::int64_t self) {
  for (const KeyDef& k : def_->keys) {
    if (!k.unique) continue;
    std::string sql = "SELECT 1 FROM " + quoted(def_->table) + " WHERE rowid<>?1";
    for (std::size_t i = 0; i < k.components.size(); ++i)
      sql += " AND " + quoted(def_->fields[k.components[i]].name) + "=?" + std::to_string(i + 2);
    if (k.excludeEmpty) sql += " AND " + keptByKey(*def_, k);
    Error e;
    Statement* st = store_.db().prepare(sql + " LIMIT 1", e);
    if (!st) return nullptr;
    st->bind(1, self);
    for (std::size_t i = 0; i < k.components.size(); ++i) bindField(st->raw(), static_cast<int>(i + 2), rec, k.components[i]);
    bool found = st->step() == SQLITE_ROW;
    st->reset();
    if (found) return &k;
  }
  return nullptr;
}

// insert and update apply auto numbers and range checks; add and put store the record after only
// the fit checks.
Error RecordFile::insert(Record& rec) { return write(rec, true, true); }
Error RecordFile::update(Record& rec) { return write(rec, false, true); }
Error RecordFile::add(Record& rec) { return write(rec, true, false); }
Error RecordFile::put(Record& rec) { return write(rec, false, false); }

namespace {

// Deleting a row that is already gone reports RecordNotFound instead of succeeding silently.
Error deleteRow(DataStore& store, const LabelDef& def, std::int64_t rowid) {
  Error e;
  Statement* st = store.db().prepare("DELETE FROM " + quoted(def.table) + " WHERE rowid=?1", e);
  if (!st) return e;
  st->bind(1, rowid);
  int rc = st->step();
  st->reset();
  if (rc != SQLITE_DONE) return store.db().lastError(rc);
  if (sqlite3_changes(store.db().handle()) == 0) return makeError(ErrorCode::RecordNotFound);
  store.touched(def.table);
  return ok();
}

// Deletes the children of `parent` in the order of the relation's key, each
// with its own children first, then the parent.
Error deleteCascading(DataStore& store, const Record& parent) {
  const LabelDef& base = *findLabel(parent.def().table);
  for (const RelationDef& rel : relations()) {
    if (rel.parent != base.label || !rel.cascadeDelete) continue;
    const LabelDef& child = *findLabel(rel.child);
    const KeyDef* key = child.key(rel.childKey);
    std::string sql = "SELECT " + selectList(child) + " FROM " + quoted(child.table) + " WHERE ";
    for (std::size_t i = 0; i < rel.childFields.size(); ++i)
      sql += (i ? " AND " : "") + quoted(child.fields[rel.childFields[i]].name) + "=?" + std::to_string(i + 1);
    // Only the first remaining child is read, then deleted with its own children. The query runs
    // again each time, because each pass deletes the row it found.
    sql += " ORDER BY " + componentList(child, *key) + ",rowid LIMIT 1";
    Record row(child);
    for (;;) {
      Error e;
      Statement* st = store.db().prepare(sql, e);
      if (!st) return e;
      for (std::size_t i = 0; i < rel.parentFields.size(); ++i)
        bindField(st->raw(), static_cast<int>(i + 1), parent, rel.parentFields[i]);
      int rc = st->step();
      if (rc == SQLITE_ROW) readRow(st->raw(), row);
      st->reset();
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return store.db().lastError(rc);
      if ((e = deleteCascading(store, row))) return e;
    }
  }
  return deleteRow(store, base, parent.rowid);
}

}  // namespace

// Runs the cascade in one transaction, so the parent and its children are deleted together or not
// at all.
Error RecordFile::remove(const Record& rec) {
  if (Error e = requireOpen()) return e;
  if (rec.rowid == 0) return makeError(ErrorCode::RecordNotFound);
  Transaction tx(store_.db());
  if (tx.error()) return tx.error();
  if (Error e = deleteCascading(store_, rec)) return e;
  return tx.commit();
}

// Deletes one row with no children and no transaction of its own.
Error RecordFile::erase(const Record& rec) {
  if (Error e = requireOpen()) return e;
  if (rec.rowid == 0) return makeError(ErrorCode::RecordNotFound);
  return deleteRow(store_, *def_, rec.rowid);
}

std::int64_t RecordFile::count() {
  // Returns 0 on any failure, the same as for an empty table; count(range, n) reports errors.
  if (requireOpen()) return 0;
  Error e;
  Statement* st = store_.db().prepare("SELECT count(*) FROM " + quoted(def_->table), e);
  if (!st) return 0;
  std::int64_t n = st->step() == SQLITE_ROW ? st->int64(0) : 0;
  st->reset();
  return n;
}

namespace {

// The WHERE of a range: its fixed components, the key's empty rule and an
// optional comparison. `binds` collects (record, field or -1 for rowid).
std::string rangeWhere(const LabelDef& d, const KeyRange& range, std::vector<std::pair<const Record*, int>>& binds) {
  const KeyDef& k = *range.key;
  std::vector<std::string> parts;
  for (int i = 0; i < range.fixed && i < static_cast<int>(k.components.size()); ++i) {
    parts.push_back(quoted(d.fields[k.components[i]].name) + "=?");
    binds.emplace_back(&range.bounds, k.components[i]);
  }
  for (int field : range.equal) {
    parts.push_back(quoted(d.fields[field].name) + "=?");
    binds.emplace_back(&range.bounds, field);
  }
  if (k.excludeEmpty) parts.push_back(keptByKey(d, k));
  std::string s;
  for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? " AND " : "") + parts[i];
  return s;
}

// "(a,b) op (?,?)", or with the rowid "(a,b,rowid) op (?,?,?)".
std::string compareTo(const LabelDef& d, const KeyDef& k, const Record& at, bool withRowid, const char* op,
                      std::vector<std::pair<const Record*, int>>& binds) {
  std::string params;
  for (std::size_t i = 0; i < k.components.size(); ++i) {
    params += i ? ",?" : "?";
    binds.emplace_back(&at, k.components[i]);
  }
  std::string cols = componentList(d, k);
  if (withRowid) {
    params += ",?";
    cols += ",rowid";
    binds.emplace_back(&at, -1);
  }
  return "(" + cols + ") " + op + " (" + params + ")";
}

// Joins two conditions, either of which may be empty, with AND.
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " AND " + b;
}

// The bound values as text, each length-prefixed, to tell counts apart.
std::string boundValues(const std::vector<std::pair<const Record*, int>>& binds) {
  // The length prefix keeps different value lists apart: "ab","c" gives |2:ab|1:c while "a","bc"
  // gives |1:a|2:bc.
  std::string s;
  for (auto [rec, field] : binds) {
    std::string v = field < 0                           ? std::to_string(rec->rowid)
                    : rec->def().fields[field].isText() ? std::string(trimRight(rec->text(field)))
                                                        : std::to_string(rec->integer(field));
    s += "|" + std::to_string(v.size()) + ":" + v;
  }
  return s;
}

void bindAll(sqlite3_stmt* st, const std::vector<std::pair<const Record*, int>>& binds) {
  for (std::size_t i = 0; i < binds.size(); ++i) {
    auto [rec, field] = binds[i];
    if (field < 0)
      sqlite3_bind_int64(st, static_cast<int>(i + 1), rec->rowid);
    else
      bindField(st, static_cast<int>(i + 1), *rec, field);
  }
}

}  // namespace

Error RecordFile::count(const KeyRange& range, std::int64_t& n) {
  n = 0;
  if (Error e = requireOpen()) return e;
  if (!range.key) return makeError(ErrorCode::UnknownKey);
  std::vector<std::pair<const Record*, int>> binds;
  std::string where = rangeWhere(*def_, range, binds);
  // The whole file under a key without the empty rule is one statement
  // with no WHERE, whatever the key: SQLite counts the pages of its
  // smallest index, and every such tab shares the count.
  const std::string sql = "SELECT count(*) FROM " + quoted(def_->table) + (where.empty() ? "" : " WHERE " + where);
  // Counts are cached under the SQL together with its bound values, so the same range with other
  // values is counted separately.
  const std::string known = sql + boundValues(binds);
  if (store_.knownCount(known, n)) return ok();
  Error e;
  Statement* st = store_.db().prepare(sql, e);
  if (!st) return e;
  bindAll(st->raw(), binds);
  int rc = st->step();
  if (rc == SQLITE_ROW) n = st->int64(0);
  st->reset();
  if (rc != SQLITE_ROW) return translate(rc);
  store_.rememberCount(known, n, where.empty());
  return ok();
}

// Counts the records in the range whose key components sort strictly before at's, ignoring rowid.
// Records sharing at's key are not counted, so n is the position of the first of them.
Error RecordFile::rank(const KeyRange& range, const Record& at, std::int64_t& n) {
  n = 0;
  if (Error e = requireOpen()) return e;
  if (!range.key) return makeError(ErrorCode::UnknownKey);
  std::vector<std::pair<const Record*, int>> binds;
  std::string where = rangeWhere(*def_, range, binds);
  where = joined(where, compareTo(*def_, *range.key, at, false, "<", binds));
  Error e;
  Statement* st = store_.db().prepare("SELECT count(*) FROM " + quoted(def_->table) + " WHERE " + where, e);
  if (!st) return e;
  bindAll(st->raw(), binds);
  int rc = st->step();
  if (rc == SQLITE_ROW) n = st->int64(0);
  st->reset();
  return rc == SQLITE_ROW ? ok() : translate(rc);
}

// fromEnd reads backward, so offset 0 with n 20 gives the last 20 records, still returned in
// ascending order.
Error RecordFile::readAt(const KeyRange& range, std::int64_t offset, int n, bool fromEnd, std::vector<Record>& out) {
  return rangeRead(range, nullptr, !fromEnd, offset, n, out);
}

Error RecordFile::readNear(const KeyRange& range, const Record& from, bool forward, int n, std::vector<Record>& out) {
  return rangeRead(range, &from, forward, 0, n, out);
}

// With a from that has a rowid, reading resumes strictly past that record. With rowid 0, forward
// starts at the key value inclusive and backward takes what lies before it. Without from, an
// offset picks the start. A non-positive n or a negative offset returns nothing.
Error RecordFile::rangeRead(const KeyRange& range, const Record* from, bool forward, std::int64_t offset, int n,
                            std::vector<Record>& out) {
  out.clear();
  if (Error e = requireOpen()) return e;
  if (!range.key) return makeError(ErrorCode::UnknownKey);
  if (n <= 0 || offset < 0) return ok();
  const KeyDef& key = *range.key;
  std::vector<std::pair<const Record*, int>> binds;
  std::string where = rangeWhere(*def_, range, binds);
  const char* dir = forward ? "" : " DESC";
  const std::string order = " ORDER BY " + componentList(*def_, key, dir) + ",rowid" + dir;
  Record anchor;
  if (from) {
    bool record = from->rowid != 0;
    const char* op = record ? (forward ? ">" : "<") : (forward ? ">=" : "<");
    where = joined(where, compareTo(*def_, key, *from, record, op, binds));
  } else if (offset > 0) {
    // Skipping to the offset-th record over the key's index alone (its
    // components and the rowid, no row of the table), then reading from
    // the record reached, costs a fraction of skipping whole rows.
    std::string sql = "SELECT rowid," + componentList(*def_, key) + " FROM " + quoted(def_->table) +
                      (where.empty() ? "" : " WHERE " + where) + order + " LIMIT 1 OFFSET " + std::to_string(offset);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(store_.db().handle(), sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) return translate(rc);
    bindAll(st, binds);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      anchor = Record(*def_);
      anchor.rowid = sqlite3_column_int64(st, 0);
      for (std::size_t i = 0; i < key.components.size(); ++i) {
        const int f = key.components[i], col = static_cast<int>(i + 1);
        if (def_->fields[f].isText()) {
          auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
          anchor.setText(f, p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string());
        } else {
          anchor.setInteger(f, sqlite3_column_int64(st, col));
        }
      }
    }
    sqlite3_finalize(st);
    // An offset past the last record returns an empty out with success.
    if (rc == SQLITE_DONE) return ok();
    if (rc != SQLITE_ROW) return translate(rc);
    where = joined(where, compareTo(*def_, key, anchor, true, forward ? ">=" : "<=", binds));
  }
  std::string sql = "SELECT " + selectList(*def_) + " FROM " + quoted(def_->table) +
                    (where.empty() ? "" : " WHERE " + where) + order + " LIMIT " + std::to_string(n);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(store_.db().handle(), sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return translate(rc);
  bindAll(st, binds);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Record r(*def_);
    readRow(st, r);
    out.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    out.clear();
    return translate(rc);
  }
  // A backward read comes out in descending order and is reversed, so out is always in key order.
  if (!forward) std::reverse(out.begin(), out.end());
  return ok();
}

Error RecordFile::empty() {
  if (Error e = requireOpen()) return e;
  // Emptying needs the table opened Exclusive.
  if (mode_ != OpenMode::Exclusive)
    return makeError(ErrorCode::FileLocked, "Datoteka " + def_->diskName + " mora biti otvorena isključivo da bi se ispraznila");
  if (Error e = store_.db().exec("DELETE FROM " + quoted(def_->table))) return e;
  store_.touched(def_->table);
  return ok();
}

// Counts a whole table through the store directly, without opening a RecordFile or using the count
// cache.
Error countRecords(DataStore& store, const LabelDef& def, std::int64_t& count) {
  count = 0;
  Error e;
  Statement* st = store.db().prepare("SELECT count(*) FROM " + quoted(def.table), e);
  if (!st) return e;
  int rc = st->step();
  if (rc == SQLITE_ROW) count = st->int64(0);
  st->reset();
  return rc == SQLITE_ROW ? ok() : store.db().lastError(rc);
}

}  // namespace kdm
