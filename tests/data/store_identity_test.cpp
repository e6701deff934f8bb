#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "data/records.h"
#include "data/seed.h"
#include "app/parameters.h"
#include "temp_dir.h"

namespace kdm {
namespace {

// Reads the whole file as raw bytes, so a snapshot taken before an open or init can be compared
// with one taken after.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plain SQLite, as another program (or an older kdm) would leave the file.
void sql(const std::string& path, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::int64_t pragma(const std::string& path, const char* name) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &st, nullptr);
  std::int64_t value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
}

void initStore(const std::string& dir) {
  InitResult r;
  ASSERT_FALSE(initDataDirectory(dir, r));
}

struct Case {
  const char* name;
  std::function<void(const std::string& dir, const std::string& db)> make;
  // `initRefuses` is separate from `refusal` because init treats the zero-length file as nothing
  // and builds a store over it, while open refuses it.
  const char* refusal;  // part of the refusal of every command; nullptr: opened
  bool initRefuses;
};

const std::vector<Case>& cases() {
  // Built once and shared by both tests; each `make` gets the directory and the database path
  // inside it.
  static const std::vector<Case> all = {
      {"zero-length file", [](auto&, auto& db) { std::ofstream(db, std::ios::binary); },
       " je prazna datoteka (bazu stvara naredba kdm init)", false},
      {"plain text",
       [](auto&, auto& db) {
         std::ofstream(db, std::ios::binary) << "KONZNAK;IDENTIFIKATOR\n"
                                                "1234567890;001500101\n";
       },
       "oštećena ili nije baza podataka", true},
      {"another program's database",
       [](auto&, auto& db) { sql(db, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine');"); },
       " je baza podataka drugog programa; ostavljena je nepromijenjena", true},
      // Our table names do not make a database ours when another program marked it.
      {"another program's id on our tables",
       [](auto&, auto& db) {
         sql(db,
             "PRAGMA application_id=7; CREATE TABLE APLPARAM (RB INTEGER); CREATE TABLE TBPOSLOD (REDBROJ INTEGER);");
       },
       " je baza podataka drugog programa; ostavljena je nepromijenjena", true},
      {"store of a newer kdm",
       [](auto& dir, auto& db) {
         initStore(dir);
         // Version 2 is above the schema version this program knows, which the refusal text quotes
         // as 1.
         sql(db, "PRAGMA user_version=2;");
       },
       "napravila je novija inačica programa kdm (inačica baze 2, ovaj program poznaje do 1)", true},
      {"store made before stores were marked",
       [](auto& dir, auto& db) {
         initStore(dir);
         // Zeroes both marks on a real store, so the tables and records are kdm's but nothing
         // marks them as such.
         sql(db, "PRAGMA application_id=0; PRAGMA user_version=0;");
       },
       nullptr, false},
  };
  return all;
}

TEST(StoreIdentity, CommandsOpenOnlyKdmStoresAndChangeNothingElse) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string db = dir.file(Database::kFileName);
    c.make(dir.path(), db);
    // Snapshot taken after the case is built, so only changes made by `open` show up.
    const std::string before = bytesOf(db);
    std::unique_ptr<DataStore> store;
    Error e = DataStore::open(dir.path(), false, store);
    if (c.refusal) {
      EXPECT_EQ(e.kind(), ErrorCode::NotADatabase);
      EXPECT_NE(e.text.find(db), std::string::npos) << e.text;
      EXPECT_NE(e.text.find(c.refusal), std::string::npos) << e.text;
      // Releases any handle before comparing bytes, so a write held by the store would still show
      // as a difference.
      store.reset();
      EXPECT_EQ(bytesOf(db), before);
      continue;
    }
    ASSERT_FALSE(e) << e.text;
    // Its records are the same; from now on it carries the mark.
    APLPARAM apl;
    // The parameters record that init wrote must still read back after the store is stamped.
    ASSERT_TRUE(readParameters(*store, apl));
    EXPECT_EQ(apl.JMBG, "1111111111111");
    store.reset();
    EXPECT_EQ(pragma(db, "application_id"), Database::kApplicationId);
    EXPECT_EQ(pragma(db, "user_version"), Database::kSchemaVersion);
  }
}

TEST(StoreIdentity, InitMakesAStoreOfNothingButNeverTouchesAForeignFile) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string db = dir.file(Database::kFileName);
    c.make(dir.path(), db);
    const std::string before = bytesOf(db);
    InitResult r;
    Error e = initDataDirectory(dir.path(), r);
    if (c.initRefuses) {
      // Every case marked `initRefuses` must fail without touching the file; the other cases must
      // yield a working store.
      EXPECT_TRUE(e);
      EXPECT_EQ(bytesOf(db), before);
      continue;
    }
    ASSERT_FALSE(e) << e.text;
    EXPECT_EQ(pragma(db, "application_id"), Database::kApplicationId);
    EXPECT_EQ(pragma(db, "user_version"), Database::kSchemaVersion);
    std::unique_ptr<DataStore> store;
    ASSERT_FALSE(DataStore::open(dir.path(), false, store));
    File<TBOPCINE> opc(*store);
    ASSERT_FALSE(opc.open());
    // A store made over nothing holds the 556 `TBOPCINE` rows that init seeds.
    EXPECT_EQ(opc.count(), 556);
  }
}

}  // namespace
}  // namespace kdm
