// A data directory holding forms as forming leaves them (page A and its
// page-B rows), for the printouts of pages A and B.
#pragma once

#include <string>
#include <vector>

#include "register/register_fixture.h"

namespace kdm::test {

class FormPrintStore : public RegisterStore {
 public:
  static TBOBRAZA pageA(const std::string& identifier, const std::string& type = "01") {
    TBOBRAZA a;
    a.IDENTIFIKATOR = identifier;
    a.VRSUPLA = type;
    a.KONVEZA = identifier + type;
    a.OBRGOD = "2005";
    a.OBRMJE = "05";
    a.MB01 = "12345679";
    a.MB02 = "0000";
    a.JMBG = "0000000000000";
    a.NAZIV = "Stolarija Čavlić d.o.o.";
    a.ADRESA = "Šetalište 1, Đakovo";
    a.VRSTOBVEZNIKA = "01";
    a.BROJOSIG = 1;
    a.BROJSTRANA = 1;
    a.IZNOS7 = *Decimal::parse("1234567.89");
    a.KONZNAK = "ABCDEFGHIJ-KLMNOPQRST-UVWXYZ0123-456789ABCD";
    a.GODPLA = "2005";
    a.MJEPLA = "06";
    return a;
  }
  static TBOSIGUR row(const std::string& jmbg, const std::string& name, int from = 1, int to = 31,
                      const char* gross = "1000.00") {
    TBOSIGUR r;
    r.JMBG = jmbg;
    r.PREZIME = name;
    r.OPCINA = "1333";
    r.CLANDN = "D";
    r.OSNOVA1 = "11";
    r.OSNOVA3 = "0";
    r.OBRRAZD1 = static_cast<std::int16_t>(from);
    r.OBRRAZD2 = static_cast<std::int16_t>(to);
    r.IZNOS7 = *Decimal::parse(gross);
    r.IZNOS8 = *Decimal::parse(gross);
    return r;
  }

 protected:
  // Stores page A and its rows, and makes it the current form.
  void store_form(const TBOBRAZA& a, std::vector<TBOSIGUR> rows) {
    File<TBOBRAZA> fa(*store);
    ASSERT_FALSE(fa.open());
    fa.rec = a;
    ASSERT_FALSE(fa.add());
    File<TBOSIGUR> fo(*store);
    ASSERT_FALSE(fo.open());
    for (TBOSIGUR& r : rows) {
      r.IDENTIFIKATOR = a.IDENTIFIKATOR;
      r.VRSUPL = a.VRSUPLA;
      r.KONVEZA = a.KONVEZA;
      fo.rec = r;
      fo.setRowid(0);
      ASSERT_FALSE(fo.add());
    }
    choose(a);
  }
  void choose(const TBOBRAZA& a) {
    GLO.KonVeza = a.KONVEZA;
    GLO.Identifikator = a.IDENTIFIKATOR;
    GLO.Firma = static_cast<std::int16_t>(std::stoi(a.IDENTIFIKATOR.substr(0, 3)));
  }
  // `n` persons with one row each, MBGs counting from 0101970330001.
  static std::vector<TBOSIGUR> persons(int n) {
    std::vector<TBOSIGUR> rows;
    for (int i = 0; i < n; ++i) {
      std::string jmbg = "01019703" + std::to_string(30001 + i);
      rows.push_back(row(jmbg, "Osoba " + std::to_string(100 + i)));
    }
    return rows;
  }
};

}  // namespace kdm::test
