#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/catalogue.h"
#include "data/seed.h"
#include "data/table_csv.h"
#include "platform/files.h"
#include "register/register_fixture.h"

namespace kdm {

using namespace test;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void addObligor(DataStore& store, int number, const std::string& name) {
  File<TBPOSLOD> pos(store);
  ASSERT_FALSE(pos.open());
  pos.rec.REDBROJ = static_cast<std::int16_t>(number);
  pos.rec.NAZIV = name;
  pos.rec.VRSTOBVEZNIKA = "01";
  ASSERT_FALSE(pos.add());
}

// The keyed tables of the catalogue, each stored once.
std::vector<const LabelDef*> tables() {
  std::vector<const LabelDef*> t;
  for (const LabelDef& d : catalogue())
    if (d.kind == FileKind::Keyed && !d.isView() && !d.neverCreated) t.push_back(&d);
  return t;
}

// Every table of the store at `dir` as CSV in key order, and every text
// file that travels with it, by name.
std::map<std::string, std::string> contents(const std::string& dir) {
  std::map<std::string, std::string> shown;
  std::unique_ptr<DataStore> s;
  EXPECT_FALSE(DataStore::openReadOnly(dir, s));
  if (!s) return shown;
  for (const LabelDef* d : tables()) {
    std::ostringstream csv;
    EXPECT_FALSE(exportCsv(*s, *d, nullptr, csv)) << d->label;
    shown[d->label] = csv.str();
  }
  for (const std::string& name : dataTextFiles(dir)) shown[name] = slurp(joinPath(dir, name));
  return shown;
}

std::vector<std::string> obligorNames(DataStore& store) {
  File<TBPOSLOD> pos(store);
  EXPECT_FALSE(pos.open());
  std::vector<std::string> names;
  EXPECT_FALSE(pos.setStart("KEYREDBROJ"));
  while (!pos.next()) names.push_back(pos.rec.NAZIV);
  return names;
}

}  // namespace

class Transfer : public RegisterStore {
 protected:
  TempDir elsewhere;
  void SetUp() override {
    RegisterStore::SetUp();
    addObligor(*store, 1, "Prva d.o.o.");
    write(dir.file("TBVALTA.TXT"), "slog\r\n");
    write(dir.file("kd_2005.INI"), "[Main]\nX=1\n");
  }
  std::string target(const std::string& name) { return elsewhere.file(name); }
};

// Export copies the store and the text files into a new folder (with its
// parents) or over one that holds files; import of that folder brings
// back every table and text file as they were exported.
TEST_F(Transfer, ExportAndImportRoundTrip) {
  const std::string folder = target("a/b/izvoz");
  CollectingReporter out;
  ASSERT_TRUE(exportData(*store, folder + "   ", out));
  EXPECT_EQ(out.messages, std::vector<std::string>{kExportDone});
  EXPECT_EQ(slurp(folder + "/TBVALTA.TXT"), "slog\r\n");
  EXPECT_EQ(slurp(folder + "/kd_2005.INI"), "[Main]\nX=1\n");
  {
    std::unique_ptr<DataStore> copy;
    ASSERT_FALSE(DataStore::openReadOnly(folder, copy));
    EXPECT_EQ(obligorNames(*copy), std::vector<std::string>{"Prva d.o.o."});
  }
  // Over a folder with files: same names replaced, others kept. Every
  // table holds a row by then, so each one's trip shows.
  write(folder + "/OTHER.BIN", "x");
  addObligor(*store, 2, "Druga d.o.o.");
  for (const LabelDef* d : tables()) {
    RecordFile f(*store, *d);
    ASSERT_FALSE(f.open()) << d->label;
    if (f.count() > 0) continue;
    Record r = f.blank();
    ASSERT_FALSE(f.add(r)) << d->label;
  }
  ASSERT_TRUE(exportData(*store, folder, out));
  EXPECT_EQ(slurp(folder + "/OTHER.BIN"), "x");
  const std::map<std::string, std::string> exported = contents(folder);
  ASSERT_EQ(exported, contents(dir.path()));

  // The live data change, every table and text file; import brings the
  // exported state back.
  for (const LabelDef* d : tables()) ASSERT_FALSE(store->db().exec("DELETE FROM \"" + d->table + "\""));
  addObligor(*store, 3, "Treća d.o.o.");
  for (const std::string& name : dataTextFiles(dir.path())) write(dir.file(name), "changed\r\n");
  CollectingReporter in;
  ASSERT_TRUE(importSourceUsable(folder, in));
  ASSERT_TRUE(importData(*store, folder, in)) << testing::PrintToString(in.messages);
  EXPECT_EQ(in.messages, std::vector<std::string>{kImportDone});
  EXPECT_EQ(obligorNames(*store), (std::vector<std::string>{"Prva d.o.o.", "Druga d.o.o."}));
  EXPECT_EQ(slurp(dir.file("TBVALTA.TXT")), "slog\r\n");
  EXPECT_FALSE(std::ifstream(dir.file("kdm-prije-importa.db")).good());
  // The code tables came along too.
  EXPECT_FALSE(all<TBOPCINE>("KEYSIFRA").empty());
  const std::map<std::string, std::string> imported = contents(dir.path());
  for (const auto& [name, content] : exported) {
    SCOPED_TRACE(name);
    auto it = imported.find(name);
    ASSERT_NE(it, imported.end());
    EXPECT_EQ(it->second, content);
  }
  for (const char* name : {"TBVALTA.TXT", "kd_2005.INI", "TBPOSLOD", "TBZAPOSL", "APLPARAM"})
    EXPECT_TRUE(exported.count(name)) << name;
}

// A consistent snapshot while another connection is inside a write
// transaction: its uncommitted rows are not in the copy.
TEST_F(Transfer, ExportWhileAnotherConnectionWrites) {
  std::unique_ptr<DataStore> other;
  ASSERT_FALSE(DataStore::open(dir.path(), false, other));
  ASSERT_FALSE(other->db().begin());
  addObligor(*other, 9, "Nepotvrđena");
  CollectingReporter out;
  ASSERT_TRUE(exportData(*store, target("izvoz"), out));
  other->db().rollback();
  std::unique_ptr<DataStore> copy;
  ASSERT_FALSE(DataStore::openReadOnly(target("izvoz"), copy));
  EXPECT_EQ(obligorNames(*copy), std::vector<std::string>{"Prva d.o.o."});
}

// Refusals: no store, a damaged store; the old data stay. (A failure
// midway is injected in the command-line tests.)
TEST_F(Transfer, ImportRefusesAndFailsWithoutLosingData) {
  CollectingReporter out;
  EXPECT_FALSE(importSourceUsable(target("prazno"), out));
  EXPECT_EQ(out.messages, std::vector<std::string>{kWrongFolder});

  const std::string damaged = target("ostecen");
  ASSERT_TRUE(exportData(*store, damaged, out));
  {
    std::fstream f(damaged + "/kdm.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    f << std::string(8192, '\x5a');
  }
  out = {};
  EXPECT_FALSE(importData(*store, damaged, out));
  EXPECT_EQ(out.messages, std::vector<std::string>{kImportFailed});

  EXPECT_EQ(obligorNames(*store), std::vector<std::string>{"Prva d.o.o."});
}

// A text file that cannot go in place once the store was replaced (a
// folder in its way): the store is the imported one, the other text files
// are in place, that one is named and keeps what it was, no temporary
// stays, and the old store is kept beside.
TEST_F(Transfer, ATextFileThatCannotGoInPlaceIsNamedAndTheOldStoreKept) {
  const std::string folder = target("izvoz");
  CollectingReporter out;
  ASSERT_TRUE(exportData(*store, folder, out));
  addObligor(*store, 2, "Druga d.o.o.");
  write(dir.file("TBVALTA.TXT"), "changed\r\n");
  std::filesystem::remove(dir.file("kd_2005.INI"));
  std::filesystem::create_directories(dir.file("kd_2005.INI/unutra"));

  CollectingReporter in;
  EXPECT_FALSE(importData(*store, folder, in));
  EXPECT_EQ(in.messages, std::vector<std::string>{kImportFailed});
  ASSERT_FALSE(in.statuses.empty());
  const std::string said = in.statuses.back();
  EXPECT_NE(said.find("kd_2005.INI"), std::string::npos) << said;
  EXPECT_EQ(said.find("TBVALTA.TXT"), std::string::npos) << said;
  EXPECT_NE(said.find("kdm-prije-importa.db"), std::string::npos) << said;
  EXPECT_EQ(obligorNames(*store), std::vector<std::string>{"Prva d.o.o."});
  EXPECT_EQ(slurp(dir.file("TBVALTA.TXT")), "slog\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("kd_2005.INI/unutra")));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().find(".kdmtmp"), std::string::npos) << entry.path();
  TempDir before;
  std::filesystem::copy_file(dir.file("kdm-prije-importa.db"), before.file(Database::kFileName));
  std::unique_ptr<DataStore> kept;
  ASSERT_FALSE(DataStore::openReadOnly(before.path(), kept));
  EXPECT_EQ(obligorNames(*kept), (std::vector<std::string>{"Prva d.o.o.", "Druga d.o.o."}));
}

// Folder names a shell would take for commands are only names here.
TEST_F(Transfer, FolderNamesThatWouldInjectCommands) {
  const std::string name = target("a b 'c' \"d\"; touch pwned $(touch pwned2) `touch pwned3` čćž");
  CollectingReporter out;
  ASSERT_TRUE(exportData(*store, name, out));
  EXPECT_TRUE(importData(*store, name, out));
  EXPECT_EQ(out.messages, (std::vector<std::string>{kExportDone, kImportDone}));
  for (const char* f : {"pwned", "pwned2", "pwned3"}) {
    EXPECT_FALSE(std::ifstream(f).good());
    EXPECT_FALSE(std::ifstream(elsewhere.file(f)).good());
  }
}

// The take-over replaces the register and adds the employees cleared; a
// second run adds them again; a year without employees replaces only the
// register and says nothing.
TEST_F(Transfer, TakeOverOfThePreviousYear) {
  TempDir last;
  InitResult result;
  ASSERT_FALSE(initDataDirectory(last.path(), result));
  std::unique_ptr<DataStore> old;
  ASSERT_FALSE(DataStore::open(last.path(), false, old));
  addObligor(*old, 5, "Lanjska d.o.o.");
  {
    File<TBZAPOSL> rad(*old);
    ASSERT_FALSE(rad.open());
    for (int i = 0; i < 250; ++i) {
      rad.rec = TBZAPOSL{};
      rad.rec.REDBROJ = 5;
      rad.rec.JMBG = std::to_string(1000000000000LL + i);
      rad.rec.PREZIME = "Radnik " + std::to_string(i);
      rad.rec.GODOBRA = 2004;
      rad.rec.MJEOBRA = 12;
      rad.rec.ODDANA = 5;
      rad.rec.DODANA = 20;
      rad.rec.IZNOS7 = dec("1000.00");
      rad.rec.PRVISTUP1 = dec("15.00");
      ASSERT_FALSE(rad.add());
    }
  }
  for (int run = 1; run <= 2; ++run) {
    CollectingReporter out;
    TakeOverCounts counts;
    ASSERT_TRUE(takeOverPreviousYear(*store, last.path(), counts, out));
    EXPECT_EQ(out.messages, std::vector<std::string>{"Procitano:250 upisano:250"});
    EXPECT_EQ(obligorNames(*store), std::vector<std::string>{"Lanjska d.o.o."});
    auto rows = all<TBZAPOSL>("KEYOSOBA");
    ASSERT_EQ(rows.size(), 250u * run);
    for (const TBZAPOSL& r : rows) {
      EXPECT_EQ(r.GODOBRA, 0);
      EXPECT_EQ(r.MJEOBRA, 0);
      EXPECT_EQ(r.ODDANA, 1);
      EXPECT_EQ(r.DODANA, 31);
      EXPECT_TRUE(r.IZNOS7.isZero());
      EXPECT_TRUE(r.PRVISTUP1.isZero());
    }
  }
  CollectingReporter out;
  TakeOverCounts counts;
  TempDir empty;
  ASSERT_FALSE(initDataDirectory(empty.path(), result));
  {
    std::unique_ptr<DataStore> e;
    ASSERT_FALSE(DataStore::open(empty.path(), false, e));
    addObligor(*e, 7, "Bez radnika");
  }
  out = {};
  ASSERT_TRUE(takeOverPreviousYear(*store, empty.path(), counts, out));
  EXPECT_TRUE(out.messages.empty());
  EXPECT_EQ(counts.read, 0);
  EXPECT_EQ(obligorNames(*store), std::vector<std::string>{"Bez radnika"});
  EXPECT_EQ(all<TBZAPOSL>("KEYOSOBA").size(), 500u);
}

}  // namespace kdm
