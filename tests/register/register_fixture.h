// A delivered data directory (code tables, rates, control matrix, the
// parameters record) with today fixed in 2005, for the register tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "data/seed.h"
#include "platform/report.h"
#include "temp_dir.h"

namespace kdm::test {

// Valid identity numbers: MBs by their first digit, an MBG of 1 January 1990.
inline constexpr const char* kMb1 = "12345679";
inline constexpr const char* kMb3 = "31234569";
inline constexpr const char* kMb8 = "81234562";
inline constexpr const char* kMb9 = "91234565";
inline constexpr const char* kMbg = "0101990330000";
inline constexpr const char* kMbg2 = "1503985335015";

inline Decimal dec(const char* text) { return *Decimal::parse(text); }

// A member's May 2005 pay under obligor type 01, calculation 01, basis 11,
// as it passes the checks of saving.
inline TBZAPOSL mayRow(int obligorNumber, const std::string& jmbg, const std::string& name) {
  TBZAPOSL rad;
  rad.REDBROJ = static_cast<std::int16_t>(obligorNumber);
  rad.JMBG = jmbg;
  rad.PREZIME = name;
  rad.OPCINA = "1333";
  rad.OSNOVA3 = "1";
  rad.VRSOBV = "01";
  rad.VRSTAUPLA = "01";
  rad.CLANDN = "D";
  rad.OSNOVA1 = "11";
  rad.GODOBRA = 2005;
  rad.MJEOBRA = 5;
  rad.ODDANA = 1;
  rad.DODANA = 31;
  rad.IZNOS7 = rad.IZNOS8 = dec("10000.00");
  rad.IZNOS9 = dec("1500.00");
  rad.IZNOS10 = dec("500.00");
  rad.IZNOS11 = dec("7000.00");
  return rad;
}

class RegisterStore : public testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<DataStore> store;
  Globals GLO;
  CollectingReporter out;

  void SetUp() override {
    setenv("KDM_TODAY", "2005-06-15", 1);
    InitResult result;
    ASSERT_FALSE(initDataDirectory(dir.path(), result));
    ASSERT_FALSE(DataStore::open(dir.path(), false, store));
  }
  void TearDown() override { unsetenv("KDM_TODAY"); }

  template <class T>
  std::vector<T> all(const std::string& key) {
    File<T> f(*store);
    EXPECT_FALSE(f.open());
    std::vector<T> rows;
    EXPECT_FALSE(f.setStart(key));
    while (!f.next()) rows.push_back(f.rec);
    return rows;
  }
};

}  // namespace kdm::test
