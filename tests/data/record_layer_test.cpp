/*
 * Tests the record layer over an empty store. Records are reached in two ways: typed File<T>
 * handles, which carry a `rec` struct, and RecordFile handles opened by label, which work with
 * Record values addressed by field index. Every call returns an Error that tests false on success,
 * so ASSERT_FALSE marks a step expected to succeed. The helpers addObligor and addEmployee add
 * rows, and inOrder reads one field back in key order. Between them the tests cover the label
 * catalogue, defaults and numbering, key uniqueness, value checks, cursor and range reads, cached
 * counts, cascading deletes, exclusive opens and CSV import.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/records.h"
#include "data/record_layer.h"
#include "data/table_csv.h"
#include "temp_dir.h"

namespace kdm {

// Each test gets its own empty store, so row counts start at zero.
class RecordLayer : public testing::Test {
 protected:
  test::EmptyStore s;
  DataStore& store() { return *s.store; }

  // An ASSERT inside a void helper returns only from the helper, so a failed insert is reported
  // but the test goes on.
  void addObligor(std::int16_t nr, const std::string& name) {
    File<TBPOSLOD> pos(store());
    ASSERT_FALSE(pos.open());
    pos.rec.REDBROJ = nr;
    pos.rec.NAZIV = name;
    ASSERT_FALSE(pos.insert()) << name;
  }
  // Stores firm in REDBROJ, jmbg in JMBG and lastDay in DODANA, and leaves every other field as it
  // was.
  void addEmployee(std::int16_t firm, const std::string& jmbg, std::int16_t lastDay) {
    File<TBZAPOSL> rad(store());
    ASSERT_FALSE(rad.open());
    rad.rec.REDBROJ = firm;
    rad.rec.JMBG = jmbg;
    rad.rec.DODANA = lastDay;
    ASSERT_FALSE(rad.insert());
  }
  // Values of `field` in the order of `key`, read forwards.
  std::vector<std::string> inOrder(const std::string& label, const std::string& key, const std::string& field) {
    // Uses EXPECT rather than ASSERT because ASSERT can only appear in a function returning void.
    RecordFile f(store(), label);
    EXPECT_FALSE(f.open());
    // An empty key name reads in physical order. A key whose fields are all empty leaves that row
    // out of the read.
    EXPECT_FALSE(f.set(key));
    std::vector<std::string> out;
    // The loop ends at the first read that returns an error, so a failed read and the end of the
    // file look the same.
    Record r;
    while (!f.next(r)) out.push_back(r.format(r.index(field)));
    return out;
  }
};

TEST_F(RecordLayer, CatalogueDeclaresEveryLabelWithItsWidths) {
  // The catalogue holds 37 labels. Names are looked up ignoring case ("tbuplate"), and a key or
  // field may be named with its label prefix ("RAD:DODANA").
  EXPECT_EQ(catalogue().size(), 37u);
  const LabelDef* upl = findLabel("tbuplate");
  ASSERT_TRUE(upl);
  EXPECT_EQ(upl->lineWidth(), 194);
  EXPECT_EQ(findLabel("TBIZLAZ2")->lineWidth(), 89);
  EXPECT_EQ(findLabel("TBVALTA1")->lineWidth(), 250);
  // RAD2 is a second label over the table TBOSIGUR, and its key names carry the "RAD2:" prefix.
  EXPECT_EQ(findLabel("RAD2")->table, "TBOSIGUR");
  EXPECT_EQ(findLabel("RAD2")->key("RAD2:KEYREDBROJ")->description, "RAD2:KeyRedBroj");
  EXPECT_EQ(findLabel("TBOSIGUR")->key("KEYREDBROJ")->description, "OSI:KeyRedBroj");
  EXPECT_EQ(findLabel("TBZAPOSL")->fieldIndex("RAD:DODANA"), 14);
  // An unknown label gives nullptr rather than an error.
  EXPECT_EQ(findLabel("Vodrik"), nullptr);
}

TEST_F(RecordLayer, PrimesDefaultsAndAutoNumbers) {
  RecordFile apl(store(), "APLPARAM");
  ASSERT_FALSE(apl.open());
  Record r;
  // prime fills in defaults: the auto number RB starts at 1 and MB02 defaults to "000".
  ASSERT_FALSE(apl.prime(r));
  EXPECT_EQ(r.integer(r.index("RB")), 1);
  EXPECT_EQ(r.text(r.index("MB02")), "000");

  File<TBOPCINE> opc(store());
  ASSERT_FALSE(opc.open());
  // Each pass primes again, so the second town gets number 2.
  for (auto [name, code] : {std::pair{"ZAGREB", "1333"}, {"SPLIT", "3433"}}) {
    ASSERT_FALSE(opc.prime());
    opc.rec.NAZIV = name;
    opc.rec.SIFRA = code;
    ASSERT_FALSE(opc.insert());
  }
  EXPECT_EQ(opc.rec.REDBROJ, 2);
  // After clear, REDBROJ is zero, and insert then gives it the next number, 3.
  opc.clear();
  opc.rec.NAZIV = "OSIJEK";
  opc.rec.SIFRA = "3123";
  ASSERT_FALSE(opc.insert());  // numbered on insert when still zero
  EXPECT_EQ(opc.rec.REDBROJ, 3);
}

TEST_F(RecordLayer, DuplicateKeysAreRefusedByDescriptionIgnoringCase) {
  File<TBOPCINE> opc(store());
  ASSERT_FALSE(opc.open());
  // The name key folds case beyond ASCII as well, so "ŠIBENIK" clashes with "Šibenik". The refusal
  // names the key by its description.
  opc.rec.NAZIV = "Šibenik";
  opc.rec.SIFRA = "4111";
  ASSERT_FALSE(opc.insert());
  opc.clear();
  opc.rec.NAZIV = "ŠIBENIK";
  opc.rec.SIFRA = "4120";
  Error e = opc.insert();
  EXPECT_EQ(e.kind(), ErrorCode::DuplicateKey);
  EXPECT_NE(e.text.find("Naziv općine"), std::string::npos) << e.text;
  opc.clear();
  opc.rec.NAZIV = "Knin";
  opc.rec.SIFRA = "4111";
  e = opc.insert();
  EXPECT_NE(e.text.find("OPC:KeySifra"), std::string::npos) << e.text;
  // Both refused inserts stored nothing.
  EXPECT_EQ(opc.count(), 1);

  // Two obligors of one name: the key ends with the unique number.
  addObligor(1, "Obrt Ana");
  // The names differ only in case but both are stored, because KEYNAZIV also holds the unique
  // number. A lookup with name "obrt ana" and number 2 finds the second row.
  addObligor(2, "OBRT ANA");
  File<TBPOSLOD> pos(store());
  ASSERT_FALSE(pos.open());
  pos.rec.NAZIV = "obrt ana";
  pos.rec.REDBROJ = 2;
  ASSERT_FALSE(pos.get("KEYNAZIV"));
  EXPECT_EQ(pos.rec.NAZIV, "OBRT ANA");
}

TEST_F(RecordLayer, YearValidationOnTheRecordLayerOnly) {
  RecordFile osi(store(), "TBOSIGUR");
  RecordFile rad2(store(), "RAD2");
  ASSERT_FALSE(osi.open());
  ASSERT_FALSE(rad2.open());
  // A Record built from a label definition already has all its fields, so it can be filled without
  // prime.
  Record r(*findLabel("TBOSIGUR"));
  int year = r.index("GODOBRA");
  // The limits are inclusive: 2000 and 2101 are refused, while 2001 and 2100 are stored.
  for (int y : {2000, 2101}) {
    r.setInteger(year, y);
    Error e = osi.insert(r);
    EXPECT_EQ(e.kind(), ErrorCode::OutOfRange);
    EXPECT_EQ(e.text, "Obračunska godina mora biti od 2001 do 2100");
  }
  for (int y : {2001, 2100}) {
    r.setInteger(year, y);
    EXPECT_FALSE(osi.insert(r)) << y;
  }
  r.setInteger(year, 1999);
  EXPECT_FALSE(rad2.insert(r));  // the second view has no such check
  EXPECT_FALSE(osi.add(r));      // nor do direct writes
  // 4 = two inserts through TBOSIGUR + one through RAD2 + one add, all in the one table.
  EXPECT_EQ(osi.count(), 4);

  RecordFile gre(store(), "TBGRESKE");
  ASSERT_FALSE(gre.open());
  Record g;
  ASSERT_FALSE(gre.prime(g));
  g.setText(g.index("GODOBRA"), "20x5");  // text taken as a number
  // TBGRESKE checks the year too, reading the text field as a number, and "20x5" fails that check.
  EXPECT_EQ(gre.insert(g).kind(), ErrorCode::OutOfRange);
  g.setText(g.index("GODOBRA"), "2005");
  EXPECT_FALSE(gre.insert(g));
}

TEST_F(RecordLayer, ObligorNumbersAndAmountsThatEveryFileCanHold) {
  // Each case parses the text into one field of a primed record and expects exactly that refusal
  // text. A stored row is erased again, so the file is as it was for the next case.
  struct {
    const char* label;
    const char* field;
    const char* value;
    const char* refusal;  // empty: stored
  } cases[] = {
      {"TBPOSLOD", "REDBROJ", "-5", "Redni broj obveznika mora biti od 1 do 999"},
      {"TBPOSLOD", "REDBROJ", "0", "Redni broj obveznika mora biti od 1 do 999"},
      {"TBPOSLOD", "REDBROJ", "1000", "Redni broj obveznika mora biti od 1 do 999"},
      {"TBPOSLOD", "REDBROJ", "999", ""},
      {"TBZAPOSL", "IZNOS8", "1234567890123.00",
       "Iznos IV.8 mora biti od -999999999999.99 do 999999999999.99"},
      {"TBZAPOSL", "IZNOS10", "-1000000000000.00",
       "Iznos IV.10 mora biti od -999999999999.99 do 999999999999.99"},
      {"TBZAPOSL", "IZNOS11", "999999999999.99", ""},
      {"TBZAPOSL", "IZNOS9", "-999999999999.99", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + ":" + c.field + "=" + c.value);
    RecordFile f(store(), c.label);
    ASSERT_FALSE(f.open());
    Record r;
    ASSERT_FALSE(f.prime(r));
    // An in-range obligor number is set unless it is the field under test, so only that field can
    // cause a refusal.
    if (r.index("REDBROJ") != r.index(c.field)) r.setInteger(r.index("REDBROJ"), 1);
    ASSERT_FALSE(r.parse(r.index(c.field), c.value));
    Error e = f.insert(r);
    EXPECT_EQ(e.text, c.refusal);
    if (e) EXPECT_EQ(e.kind(), ErrorCode::OutOfRange);
    if (!e) EXPECT_FALSE(f.erase(r));
  }
}

TEST_F(RecordLayer, RefusesValuesThatDoNotFit) {
  RecordFile pos(store(), "TBPOSLOD");
  ASSERT_FALSE(pos.open());
  Record r(pos.def());
  // MB01 holds 8 characters, so 9 fails. Eight characters with trailing blanks fit, and they are
  // stored trimmed.
  r.setText(r.index("MB01"), "123456789");
  EXPECT_EQ(pos.insert(r).kind(), ErrorCode::TextTooLong);
  r.setText(r.index("MB01"), "12345678   ");  // trailing blanks do not count
  r.setText(r.index("NAZIV"), "Ωmega");
  EXPECT_EQ(pos.add(r).kind(), ErrorCode::NotEncodable);
  r.setText(r.index("NAZIV"), "Omega");
  // A value of 40000 is refused as InvalidValue, not OutOfRange like 0 or 1000, so this check
  // comes before the 1 to 999 check.
  r.setInteger(r.index("REDBROJ"), 40000);
  EXPECT_EQ(pos.insert(r).kind(), ErrorCode::InvalidValue);
  r.setInteger(r.index("REDBROJ"), 4);
  ASSERT_FALSE(pos.insert(r));
  EXPECT_EQ(r.text(r.index("MB01")), "12345678");
}

TEST_F(RecordLayer, KeyOrderPositionsAndExcludeEmpty) {
  // KEYRBRFIRME orders by firm and then JMBG, so firm 1 "111…", firm 1 "222…" and firm 2 "000…"
  // read in that order.
  addEmployee(2, "0000000000000", 31);
  addEmployee(1, "2222222222222", 15);
  addEmployee(1, "1111111111111", 31);
  addEmployee(0, "", 0);  // all key fields empty: not in RAD:KEYRBRFIRME
  EXPECT_EQ(inOrder("TBZAPOSL", "KEYRBRFIRME", "JMBG"),
            (std::vector<std::string>{"1111111111111", "2222222222222", "0000000000000"}));
  // Physical order holds all four rows, including the one whose key fields are all empty.
  EXPECT_EQ(inOrder("TBZAPOSL", "", "JMBG").size(), 4u);  // physical order has all

  RecordFile rad(store(), "TBZAPOSL");
  ASSERT_FALSE(rad.open());
  Record from(rad.def()), r;
  // Positioning at firm 1, JMBG "2" falls between the two firm-1 rows, so next gives "222…" and
  // previous gives "111…".
  from.setInteger(from.index("REDBROJ"), 1);
  from.setText(from.index("JMBG"), "2");
  ASSERT_FALSE(rad.set("KEYRBRFIRME", &from));
  ASSERT_FALSE(rad.next(r));
  EXPECT_EQ(r.text(r.index("JMBG")), "2222222222222");
  ASSERT_FALSE(rad.set("KEYRBRFIRME", &from));
  ASSERT_FALSE(rad.previous(r));  // backwards from the same value
  EXPECT_EQ(r.text(r.index("JMBG")), "1111111111111");
  // After the first row, previous reports NoMoreRecords. The cursor stays on that row, so next
  // continues from there.
  EXPECT_EQ(rad.previous(r).kind(), ErrorCode::NoMoreRecords);
  ASSERT_FALSE(rad.next(r));      // turning round continues after it
  EXPECT_EQ(r.text(r.index("JMBG")), "2222222222222");
}

// The list reads: a range of one obligor's rows by KEYRBRFIRME, counted,
// ranked, read by offset from either end and near a record or key value.
TEST_F(RecordLayer, RangeReadsByOffsetRankAndNeighbour) {
  // Fifteen rows: firms 1 to 3, each with JMBG made of one digit from 1 to 5 repeated 13 times.
  for (int firm : {1, 2, 3})
    for (int i = 0; i < 5; ++i) addEmployee(firm, std::string(13, static_cast<char>('1' + i)), 31);
  addEmployee(0, "", 0);  // left out by the key
  RecordFile rad(store(), "TBZAPOSL");
  ASSERT_FALSE(rad.open());
  const int jmbg = rad.def().fieldIndex("JMBG"), firm = rad.def().fieldIndex("REDBROJ");
  // The middle value is how many leading key fields are held to the bounds record: 0 spans the
  // whole key, and 1 keeps only firm 2.
  KeyRange all{rad.def().key("KEYRBRFIRME"), 0, rad.blank()};
  KeyRange second{all.key, 1, rad.blank()};
  second.bounds.setInteger(firm, 2);
  // Writes each row as firm plus the first JMBG digit, so firm 2 with "333…" reads "23".
  auto ids = [&](const std::vector<Record>& rows) {
    std::string s;
    for (auto& r : rows) s += std::to_string(r.integer(firm)) + r.text(jmbg).substr(0, 1) + " ";
    return s;
  };
  // Preset to -1, so a count that is never written would show.
  std::int64_t n = -1;
  ASSERT_FALSE(rad.count(all, n));
  EXPECT_EQ(n, 15);
  ASSERT_FALSE(rad.count(second, n));
  EXPECT_EQ(n, 5);

  std::vector<Record> rows;
  struct Case { const KeyRange* range; std::int64_t offset; int n; bool fromEnd; const char* want; };
  // An offset of 13 of 15 leaves only 2 rows, and an offset of 5 in a 5-row range gives none
  // without error. Reads from the end still list rows in ascending order.
  for (const Case& c : {Case{&all, 0, 3, false, "11 12 13 "}, Case{&all, 13, 5, false, "34 35 "},
                        Case{&all, 0, 2, true, "34 35 "}, Case{&second, 1, 2, false, "22 23 "},
                        Case{&second, 0, 2, true, "24 25 "}, Case{&second, 5, 2, false, ""}}) {
    ASSERT_FALSE(rad.readAt(*c.range, c.offset, c.n, c.fromEnd, rows));
    EXPECT_EQ(ids(rows), c.want) << c.offset << (c.fromEnd ? " from the end" : "");
  }

  // A key value: rank and the records at and before it, within the range.
  Record at = rad.blank();
  at.setInteger(firm, 2);
  at.setText(jmbg, "3");
  // The key value lies before "23…", so two rows of firm 2 come before it, and 5 + 2 = 7 in the
  // whole key.
  ASSERT_FALSE(rad.rank(second, at, n));
  EXPECT_EQ(n, 2);
  ASSERT_FALSE(rad.rank(all, at, n));
  EXPECT_EQ(n, 7);
  // The key value is not a stored record, so the rows after it start at "23". The rows before it
  // stop at the start of the range, giving only 21 and 22.
  ASSERT_FALSE(rad.readNear(second, at, true, 2, rows));
  EXPECT_EQ(ids(rows), "23 24 ");
  ASSERT_FALSE(rad.readNear(second, at, false, 5, rows));
  EXPECT_EQ(ids(rows), "21 22 ");
  // A record read from the store is itself left out, and a range ends
  // at its obligor's last row.
  ASSERT_FALSE(rad.readAt(second, 0, 1, true, rows));
  // The last row of firm 2, "25".
  Record last = rows[0];
  ASSERT_FALSE(rad.readNear(second, last, true, 3, rows));
  EXPECT_EQ(ids(rows), "");
  ASSERT_FALSE(rad.readNear(all, last, true, 2, rows));
  EXPECT_EQ(ids(rows), "31 32 ");
  // Reading backwards from "25" skips that row itself and returns the two rows before it, in
  // ascending order.
  ASSERT_FALSE(rad.readNear(all, last, false, 2, rows));
  EXPECT_EQ(ids(rows), "23 24 ");
}

// A range's count is not taken again while nothing changed, so every
// change, whoever makes it, must show in the next count: a write through
// another handle, plain SQL on the same connection, a commit by another
// connection, and a transaction's rows that are rolled back.
TEST_F(RecordLayer, RangeCountsFollowEveryChange) {
  for (int i = 0; i < 3; ++i) addEmployee(1, std::string(13, static_cast<char>('1' + i)), 31);
  addEmployee(2, "4444444444444", 31);
  RecordFile rad(store(), "TBZAPOSL");
  ASSERT_FALSE(rad.open());
  const int firm = rad.def().fieldIndex("REDBROJ");
  // KEYPREZIME with no fixed fields covers all four rows, while the firm-1 range covers three.
  KeyRange all{rad.def().key("KEYPREZIME"), 0, rad.blank()};
  KeyRange first{rad.def().key("KEYRBRFIRME"), 1, rad.blank()};
  first.bounds.setInteger(firm, 1);
  auto counts = [&] {
    std::int64_t a = -1, f = -1;
    EXPECT_FALSE(rad.count(all, a));
    EXPECT_FALSE(rad.count(first, f));
    return std::to_string(a) + "/" + std::to_string(f);
  };
  ASSERT_EQ(counts(), "4/3");
  // A second count with nothing changed must give the same pair.
  EXPECT_EQ(counts(), "4/3");

  // An update moves no row in or out of the file, but it may move one out
  // of a range: the first obligor's row becomes the second's.
  {
    RecordFile moving(store(), "TBZAPOSL");
    ASSERT_FALSE(moving.open());
    Record row = moving.blank();
    // Reads the first row by KEYRBRFIRME, which belongs to firm 1.
    ASSERT_FALSE(moving.set("KEYRBRFIRME"));
    ASSERT_FALSE(moving.next(row));
    moving.close();  // its cursor would hold this connection's snapshot
    ASSERT_FALSE(moving.open());
    row.setInteger(firm, 2);
    // The update moves the row to firm 2, so the file count stays 4 while the firm-1 range drops
    // to 2.
    ASSERT_FALSE(moving.update(row));
    EXPECT_EQ(counts(), "4/2");
    row.setInteger(firm, 1);
    // put with firm 1 brings the range back to 3.
    ASSERT_FALSE(moving.put(row));
    EXPECT_EQ(counts(), "4/3");
  }

  addEmployee(1, "5555555555555", 31);
  EXPECT_EQ(counts(), "5/4");
  // Plain SQL on the same connection bypasses the record layer, and the next count still falls by
  // one.
  ASSERT_FALSE(store().db().exec("DELETE FROM TBZAPOSL WHERE JMBG='1111111111111'"));
  EXPECT_EQ(counts(), "4/3");

  // A second connection to the same directory. Its committed insert must show in this connection's
  // counts.
  std::unique_ptr<DataStore> other;
  ASSERT_FALSE(DataStore::open(s.dir.path(), false, other));
  File<TBZAPOSL> elsewhere(*other);
  ASSERT_FALSE(elsewhere.open());
  elsewhere.rec.REDBROJ = 1;
  elsewhere.rec.JMBG = "6666666666666";
  ASSERT_FALSE(elsewhere.insert());
  EXPECT_EQ(counts(), "5/4");

  {
    // The insert inside the transaction counts at once. When the transaction leaves scope without
    // a commit, its row is gone again.
    Transaction tx(store().db());
    ASSERT_FALSE(tx.error());
    addEmployee(1, "7777777777777", 31);
    EXPECT_EQ(counts(), "6/5");
  }
  EXPECT_EQ(counts(), "5/4");
}

TEST_F(RecordLayer, ViewsHaveTheirOwnPositionOverOneTable) {
  for (int i = 1; i <= 3; ++i) addEmployee(1, std::string(13, char('0' + i)), 31);
  // RAD1 is a second label over TBZAPOSL, with its own cursor.
  RecordFile rad(store(), "TBZAPOSL"), rad1(store(), "RAD1");
  ASSERT_FALSE(rad.open());
  ASSERT_FALSE(rad1.open());
  ASSERT_FALSE(rad.set("KEYOSOBA"));
  ASSERT_FALSE(rad1.set("RAD1:KEYOSOBA"));
  Record a, b;
  ASSERT_FALSE(rad.next(a));
  ASSERT_FALSE(rad.next(a));
  ASSERT_FALSE(rad1.next(b));
  // Field 1 holds the JMBG values here: two reads put rad on the second row, while rad1 is still
  // on the first.
  EXPECT_EQ(a.text(1), "2222222222222");
  EXPECT_EQ(b.text(1), "1111111111111");
  // A delete through one view is seen by the other's next read.
  ASSERT_FALSE(rad.erase(a));
  // rad erased "222…" just before, so rad1 skips it and reads "333…".
  ASSERT_FALSE(rad1.next(b));
  EXPECT_EQ(b.text(1), "3333333333333");
}

TEST_F(RecordLayer, DeletingWhileReadingForwardVisitsEveryRow) {
  // All 50 rows have the same key, so the position kept between reads must still move past each
  // erased row.
  for (int i = 0; i < 50; ++i) addEmployee(7, "0000000000000", 31);  // 50 equal keys
  RecordFile rad(store(), "TBZAPOSL");
  ASSERT_FALSE(rad.open());
  ASSERT_FALSE(rad.set("KEYRBRFIRME"));
  Record r;
  int seen = 0;
  while (!rad.next(r)) {
    ASSERT_FALSE(rad.erase(r));
    ++seen;
  }
  EXPECT_EQ(seen, 50);
  EXPECT_EQ(rad.count(), 0);
}

TEST_F(RecordLayer, CascadeDeletesChildrenOnlyThroughTheRecordLayer) {
  addObligor(1, "Prvi");
  addObligor(2, "Drugi");
  addEmployee(1, "1111111111111", 31);
  addEmployee(1, "2222222222222", 31);
  addEmployee(2, "3333333333333", 31);
  File<TBPOSLOD> pos(store());
  ASSERT_FALSE(pos.open());
  // remove deletes obligor 1 together with its two employees, so only firm 2's row is left.
  pos.rec.REDBROJ = 1;
  ASSERT_FALSE(pos.get("KEYREDBROJ"));
  ASSERT_FALSE(pos.remove());
  EXPECT_EQ(inOrder("TBZAPOSL", "KEYRBRFIRME", "JMBG"), (std::vector<std::string>{"3333333333333"}));
  pos.rec.REDBROJ = 2;
  ASSERT_FALSE(pos.get("KEYREDBROJ"));
  // Obligor 2's employee row is still there after erase.
  ASSERT_FALSE(pos.erase());  // direct delete keeps the rows
  EXPECT_EQ(inOrder("TBZAPOSL", "KEYRBRFIRME", "JMBG").size(), 1u);

  // A form and its page-B rows; rows of another form of the month stay.
  File<TBOBRAZA> a(store());
  // Two forms, each with three TBOSIGUR rows under its KONVEZA.
  File<TBOSIGUR> osi(store());
  ASSERT_FALSE(a.open());
  ASSERT_FALSE(osi.open());
  for (const char* konveza : {"001501201", "001501301"}) {
    a.clear();
    a.rec.KONVEZA = konveza;
    // The first seven characters of KONVEZA, giving "0015012" and "0015013".
    a.rec.IDENTIFIKATOR = std::string(konveza, 7);
    ASSERT_FALSE(a.insert());
    for (int i = 0; i < 3; ++i) {
      osi.clear();
      osi.rec.KONVEZA = konveza;
      osi.rec.GODOBRA = 2005;
      osi.rec.JMBG = std::to_string(i);
      ASSERT_FALSE(osi.insert());
    }
  }
  a.rec.KONVEZA = "001501201";
  ASSERT_FALSE(a.get("KEYIDENTIKATOR"));
  ASSERT_FALSE(a.remove());
  EXPECT_EQ(inOrder("TBOSIGUR", "KEYOBRGODMJE", "KONVEZA"),
            (std::vector<std::string>{"001501301", "001501301", "001501301"}));
  // Only the other form is left.
  EXPECT_EQ(a.count(), 1);
}

TEST_F(RecordLayer, ExclusiveOpenConflictsAndEmptyNeedsIt) {
  // Two handles on one label in the same store.
  RecordFile one(store(), "TBIZLAZ1"), two(store(), "TBIZLAZ1");
  ASSERT_FALSE(one.open());
  // empty needs an exclusive open, so even the handle that opened the file gets FileLocked.
  EXPECT_EQ(one.empty().kind(), ErrorCode::FileLocked);
  // A shared open by one handle is enough to refuse an exclusive open by another.
  EXPECT_EQ(two.open(OpenMode::Exclusive).kind(), ErrorCode::FileLocked);
  one.close();
  ASSERT_FALSE(two.open(OpenMode::Exclusive));
  // The refusal text names the file.
  Error e = one.open();
  EXPECT_EQ(e.kind(), ErrorCode::FileLocked);
  EXPECT_NE(e.text.find("TBIZLAZ1"), std::string::npos);
  Record r(two.def());
  ASSERT_FALSE(two.add(r));
  // With the exclusive open, empty removes the row just added.
  ASSERT_FALSE(two.empty());
  EXPECT_EQ(two.count(), 0);
  two.close();
  EXPECT_FALSE(one.open());
}

TEST_F(RecordLayer, UnknownLabelsAndSuppliedFiles) {
  RecordFile none(store(), "NOSUCH");
  // A known label whose table is missing gives FileNotFound, not UnknownLabel. TBVALTA is unknown
  // even though TBVALTA1 is a label.
  EXPECT_EQ(none.open().kind(), ErrorCode::UnknownLabel);
  RecordFile zap(store(), "ZAP2004");  // never created by the program
  EXPECT_EQ(zap.open().kind(), ErrorCode::FileNotFound);
  RecordFile text(store(), "TBVALTA");
  EXPECT_EQ(text.open().kind(), ErrorCode::UnknownLabel);
}

TEST(DataStoreOpen, ClearErrorsForBadDirectories) {
  test::TempDir dir;
  std::unique_ptr<DataStore> store;
  // A missing directory gives PathNotFound. An existing directory with no kdm.db gives
  // FileNotFound.
  EXPECT_EQ(DataStore::open(dir.file("missing"), true, store).kind(), ErrorCode::PathNotFound);
  EXPECT_EQ(DataStore::open(dir.path(), false, store).kind(), ErrorCode::FileNotFound);
  {
    // A text file under the database's name must be reported as NotADatabase.
    std::ofstream(dir.file("kdm.db")) << "this is not a database, only some text that is long enough";
  }
  Error e = DataStore::open(dir.path(), false, store);
  EXPECT_EQ(e.kind(), ErrorCode::NotADatabase) << e.text;
}

}  // namespace kdm

namespace kdm {

// Unique and duplicate keys of the code tables and working files: two rows
// per label, refused on the second or kept in full.
TEST_F(RecordLayer, UniqueAndDuplicateKeysOfCodeTablesAndWorkingFiles) {
  struct Case {
    const char* label;
    const char* csv;
    const char* refusal;  // nullptr: both rows kept
  } cases[] = {
      {"TBSTOPE", "VRSTOBRACUNA,VRSTAOBVEZNIKA,OSNOVOBRA,STAZ,CLANDN\n01,01,11,,D\n01,01,11,,d\n", "Osnov"},
      {"TBTMPDAT", "IDENTIFIKATOR,IMEFILE\n001500101,a\n001500101,b\n", "TBT:KeyIdentikator"},
      {"TBIZLAZ1", "REDBROJ,KOLONA,GRESKA\n5,KD5IBRT,prva\n5,KD5IBRT,druga\n", nullptr},
      {"VEZNATAB", "VOB,VOI,OO\n01,01,11\n01,01,11\n", "VEZ:KeyVOB_VOI"},
  };
  // Duplicate rows in a code table are refused even when they differ only in case, as in CLANDN
  // "D" against "d". The TBIZLAZ1 rows keep both rows.
  for (auto& c : cases) {
    std::int64_t stored = 0;
    Error e = importCsv(store(), *findLabel(c.label), c.csv, stored);
    if (c.refusal)
      EXPECT_EQ(e.text, std::string("redak 3: Zapis s istim ključem već postoji: ") + c.refusal) << c.label;
    else
      EXPECT_EQ(stored, 2) << c.label << " " << e.text;
  }
  std::int64_t stored = 0;
  // Imports a single VEZNATAB row, which must succeed for the count checked below.
  ASSERT_FALSE(importCsv(store(), *findLabel("VEZNATAB"), "VOB,VOI,OO\n01,01,11\n", stored));
  // Code tables have no rule on delete: the matrix rows of a deleted type stay.
  File<TBVRSOBV> vob(store());
  // A vehicle type whose code "01" matches the VOB of the imported row.
  ASSERT_FALSE(vob.open());
  vob.rec.SIFRA = "01";
  vob.rec.SKROPIS = "Pravna osoba";
  ASSERT_FALSE(vob.insert());
  ASSERT_FALSE(vob.remove());
  RecordFile vez(store(), "VEZNATAB");
  ASSERT_FALSE(vez.open());
  // The matrix row is still there after its type was removed.
  EXPECT_EQ(vez.count(), 1);
}

}  // namespace kdm
