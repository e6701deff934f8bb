/*
 * Fills an empty data store with a demonstration set: the authorised person's parameters, the
 * three obligors of kEmployers and, for each, rows for the next e.people entries of kPeople, all
 * in the current month. Personal and company numbers are built by appending the first check digit
 * that passes MbgCheck or MbCheck. Every record goes through the same save functions as typed
 * input (saveParameters, saveObligor, saveEmployeeRow), so it meets their checks. All of these
 * writes happen inside one transaction, committed only after the last row is saved. GLO.Firma is
 * set to each obligor before its saves and reset to 0 at the end.
 */
#include "register/demo.h"

#include <cstdio>
#include <string>

#include "app/parameters.h"
#include "checks/checks.h"
#include "platform/clock.h"
#include "register/contributions.h"
#include "register/employee.h"
#include "register/obligor.h"

namespace kdm {
namespace {

// The number that passes `check` when `stem` is completed by one more
// digit; empty when no digit does (a stem whose remainder allows none).
template <class Check>
std::string completed(Globals& GLO, const std::string& stem, Check check) {
  // Digits are tried from 0 upwards, so the smallest passing digit is the one used.
  for (char d = '0'; d <= '9'; ++d) {
    std::string n = stem + d;
    if (check(GLO, n)) return n;
  }
  return {};
}

// A personal number of someone born on day.month.year, registered in
// Zagreb (33) under `serial`: the first serial at or after it that has a
// check digit.
std::string personalNumber(Globals& GLO, int day, int month, int year, int serial) {
  // The serial rises until some stem can be completed. Only its last three digits are printed, so
  // serial 1003 gives "003".
  for (;; ++serial) {
    char stem[64];
    // Example: 14.3.1971 with serial 101 gives the 12-digit stem "140397133101", completed to 13
    // digits by completed().
    std::snprintf(stem, sizeof stem, "%02d%02d%03d33%03d", day, month, year % 1000, serial % 1000);
    std::string n = completed(GLO, stem, MbgCheck);
    if (!n.empty()) return n;
  }
}

// The same search for a company number, on the decimal stem: for obligor 1 the stem is 3456790, so
// "34567900" to "34567909" are tried before 3456791.
std::string companyNumber(Globals& GLO, int stem) {
  for (;; ++stem) {
    std::string n = completed(GLO, std::to_string(stem), MbCheck);
    if (!n.empty()) return n;
  }
}

// Starts at 28 and extends while the next day is a valid date: February 2024 gives 29, April gives
// 30.
int daysIn(int year, int month) {
  int last = 28;
  while (last < 31 && Date::fromYmd(year, month, last + 1)) ++last;
  return last;
}

struct Person {
  const char* name;
  const char* municipality;  // codes of the delivered table
  char member;               // pillar II
  int gross;                 // whole kuna
};

// The employers' people counts add up to the 30 entries here, so each person is used once.
constexpr Person kPeople[] = {
    {"Horvat Ana", "1333", 'D', 9800},       {"Kovačević Marko", "1333", 'D', 12400},
    {"Babić Ivana", "4090", 'D', 7600},      {"Marić Tomislav", "3735", 'N', 15300},
    {"Jurić Petra", "1333", 'D', 6900},      {"Novak Josip", "3123", 'D', 8200},
    {"Knežević Maja", "5207", 'D', 10100},   {"Vuković Ante", "4090", 'N', 11750},
    {"Šarić Lucija", "4723", 'D', 5800},     {"Perić Ivan", "1333", 'D', 13600},
    {"Pavlović Ema", "3735", 'D', 7150},     {"Božić Luka", "1333", 'D', 9400},
    {"Blažević Nina", "3123", 'D', 8650},    {"Grgić Stjepan", "4723", 'N', 14200},
    {"Pavić Marija", "1333", 'D', 6400},     {"Radić Filip", "5207", 'D', 7950},
    {"Lovrić Katarina", "4090", 'D', 9050},  {"Jukić Nikola", "1333", 'N', 16800},
    {"Kolar Martina", "3735", 'D', 5600},    {"Matić Dario", "1333", 'D', 8800},
    {"Tomić Sara", "3123", 'D', 7300},       {"Kovač Hrvoje", "4723", 'D', 10900},
    {"Vidović Ivona", "1333", 'D', 6150},    {"Čović Mateo", "4090", 'D', 11300},
    {"Đurić Lana", "5207", 'D', 7700},       {"Žužić Krešimir", "1333", 'N', 13050},
    {"Pranjić Tea", "1333", 'D', 8400},      {"Bašić Domagoj", "3735", 'D', 9600},
    {"Filipović Iva", "1333", 'D', 6750},    {"Mikulić Zoran", "3123", 'D', 12050},
};

struct Employer {
  const char* type;
  const char* basis;  // of insurance, as the control matrix has it for the type
  const char* name;
  const char* address;
  const char* contact;
  int people;         // how many of kPeople, in turn
};

constexpr Employer kEmployers[] = {
    {"01", "11", "Primjer d.o.o.", "Ilica 100, 10000 Zagreb", "Ivana Horvat", 16},
    {"02", "12", "Obrt Stolarija Novak", "Vukovarska 12, 21000 Split", "Josip Novak", 9},
    {"17", "13", "Veleposlanstvo Primjerske Republike", "Trg žrtava fašizma 3, 10000 Zagreb", "Anna Schmidt", 5},
};

// Type "01" gets a generated company number with MB02 "0001". Type "02" gets a zero MB01 and a
// personal number. Any other type keeps what primeNewObligor set. The telephone and e-mail are
// derived from the obligor number so that each obligor's are distinct.
bool addObligor(Globals& GLO, DataStore& store, int number, const Employer& e, Reporter& out) {
  TBPOSLOD pos;
  primeNewObligor(pos);
  pos.REDBROJ = static_cast<std::int16_t>(number);
  pos.VRSTOBVEZNIKA = e.type;
  pos.NAZIV = e.name;
  pos.ADRESA = e.address;
  pos.KONTAKT = e.contact;
  pos.TELEFON = "01" + std::to_string(4550000 + number);
  pos.EMAIL = "info" + std::to_string(number) + "@primjer.hr";
  if (std::string(e.type) == "01") {
    pos.MB01 = companyNumber(GLO, 3456780 + number * 10);
    pos.MB02 = "0001";
  } else if (std::string(e.type) == "02") {
    pos.MB01 = "00000000";
    pos.JMBG = personalNumber(GLO, 14, 3, 1971, 100 + number);
  }
  GLO.Firma = pos.REDBROJ;
  return saveObligor(GLO, store, pos, true, out);
}

bool addRow(Globals& GLO, DataStore& store, int obligor, const Employer& e, const Person& p, int index, Date month,
            Reporter& out) {
  TBZAPOSL rad;
  rad.REDBROJ = static_cast<std::int16_t>(obligor);
  // The birth date and serial follow from the running index. Index 13 gives day 14, month 2, year
  // 1973 and serial 291; the highest index, 29, gives year 1989.
  rad.JMBG = personalNumber(GLO, 1 + index % 28, 1 + index % 12, 1960 + index, 200 + index * 7);
  rad.PREZIME = p.name;
  rad.OPCINA = p.municipality;
  rad.VRSOBV = e.type;
  rad.VRSTAUPLA = "01";
  rad.CLANDN = std::string(1, p.member);
  rad.OSNOVA1 = e.basis;
  rad.GODOBRA = static_cast<std::int16_t>(month.year());
  rad.MJEOBRA = static_cast<std::int16_t>(month.month());
  // The period runs from the first to the last day of the month.
  rad.ODDANA = 1;
  rad.DODANA = static_cast<std::int16_t>(daysIn(month.year(), month.month()));
  rad.IZNOS7 = Decimal::fromInt(p.gross);
  // The contribution basis is the whole gross pay.
  rad.IZNOS8 = rad.IZNOS7;
  // The message reports a failure as missing contribution rates for this row.
  if (!calculateContributions(store, rad)) {
    out.message("Nema stopa doprinosa za pokazni redak osobe " + std::string(p.name));
    return false;
  }
  // Net pay as the payroll would have it: gross less contributions and a
  // flat fifth of the rest as income tax.
  const Decimal afterContributions = rad.IZNOS7 - rad.IZNOS9 - rad.IZNOS10;
  // Example: gross 10000 less contributions of 2000 and 500 leaves 7500, and 7500 less 20% (1500)
  // gives 6000.
  rad.IZNOS11 = afterContributions - afterContributions.percent(Decimal::fromInt(20));
  GLO.Firma = rad.REDBROJ;
  return saveEmployeeRow(GLO, store, rad, true, 0, out);
}

}  // namespace

bool fillDemoSet(Globals& GLO, DataStore& store, Reporter& out, DemoSet* added) {
  {
    // The block ends the file's scope before the transaction starts. Any existing obligor stops
    // the fill, so demonstration data never joins real data.
    RecordFile obligors(store, TBPOSLOD::kLabel);
    if (Error e = obligors.open()) {
      out.message("Greška kod otvaranja TBPOSLOD: " + e.text);
      return false;
    }
    if (obligors.count() > 0) {
      out.message("Mapa podataka već sadrži obveznike; pokazni skup podataka nije dodan.");
      return false;
    }
  }
  // The parameters, obligors and rows below all share this transaction and are committed together
  // at the end.
  Transaction tx(store.db());
  if (tx.error()) {
    out.message(tx.error().text);
    return false;
  }

  APLPARAM apl;
  if (Error e = ensureParameters(store, apl)) {
    out.message("Greška kod čitanja APLPARAM: " + e.text);
    return false;
  }
  apl.MB01 = "00000000";
  apl.MB02 = "0000";
  apl.JMBG = personalNumber(GLO, 23, 9, 1968, 150);
  apl.NAZIV = "Knjigovodstveni servis Ana Kovač";
  apl.ADRESA = "Savska cesta 41, 10000 Zagreb";
  apl.KONOSO = "Ana Kovač";
  apl.TELEFON = "014567890";
  apl.EMAIL = "ana.kovac@primjer.hr";
  if (!saveParameters(GLO, store, apl, out)) return false;

  const Date month = today();
  DemoSet set;
  int person = 0;
  for (std::size_t i = 0; i < std::size(kEmployers); ++i) {
    const Employer& e = kEmployers[i];
    const int number = static_cast<int>(i) + 1;
    if (!addObligor(GLO, store, number, e, out)) return false;
    ++set.obligors;
    // person runs on across obligors, so each obligor takes the next people in turn.
    for (int k = 0; k < e.people; ++k, ++person) {
      if (!addRow(GLO, store, number, e, kPeople[person % std::size(kPeople)], person, month, out)) return false;
      ++set.rows;
    }
  }
  if (Error e = tx.commit()) {
    out.message(e.text);
    return false;
  }
  GLO.Firma = 0;
  // added is optional; it receives the counts only after a successful commit.
  if (added) *added = set;
  return true;
}

}  // namespace kdm
