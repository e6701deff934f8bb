// A large collective submission file for the benchmarks of the formal
// check: forms of up to 500 persons, each form with findings (a wrong MBG,
// an unknown municipality, a contribution off by more than the tolerance).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/records.h"
#include "platform/date.h"
#include "platform/textfile.h"
#include "submission/submission_file.h"

namespace kdm::bench {

// Yields 13 digits that pass a weighted mod-11 check: "0101", then the serial's last eight digits,
// then a check digit. The check digit is 0 for remainder 0, else 11 minus the remainder (3 gives
// 8). Remainder 1 has no one-digit answer, so the next serial is tried instead, and validMbg(s)
// then equals validMbg(s + 1).
inline std::string validMbg(long serial) {
  static constexpr int w[] = {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  for (long s = serial;; s += 1) {
    char base[16];
    std::snprintf(base, sizeof base, "0101%08ld", s % 100000000);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += w[i] * (base[i] - '0');
    int r = sum % 11;
    if (r != 1) return std::string(base) + static_cast<char>('0' + (r == 0 ? 0 : 11 - r));
  }
}


// A collective file of `records` records at `path`.
inline void generate(const std::string& path, long records) {
  APLPARAM apl;
  apl.JMBG = validMbg(1);
  apl.NAZIV = "Knjigovodstveni servis";
  apl.ADRESA = "Ilica 1, Zagreb";
  apl.KONOSO = "Nedro";
  Date sent = *Date::fromYmd(2005, 6, 10);
  TextFile out;
  if (out.openEmpty(path)) std::abort();
  auto put = [&](const std::string& record) {
    if (out.appendLine(record)) std::abort();
  };
  put(headerRecord(apl, sent, HeaderRule::Collective));
  // `records` counts every line: the header and the file trailer take two, and each form takes its
  // persons plus two. For 1000: 998 are left, a form of 500 leaves 496, and one of 494 leaves 0. A
  // remainder of one or two lines is not written.
  long left = records - 2, forms = 0;
  while (left >= 3) {
    long persons = std::min(500L, left - 2);
    left -= persons + 2;
    TBOBRAZA a;
    char id[40];
    // forms 1234 gives "2345002": the form number modulo 1000, then a 5, then the thousands plus
    // one.
    std::snprintf(id, sizeof id, "%03ld5%03ld", forms % 1000, forms / 1000 + 1);
    a.IDENTIFIKATOR = id;
    a.VRSUPLA = "01";
    a.MB01 = "12345679";
    a.MB02 = "0000";
    a.JMBG = "0000000000000";
    a.NAZIV = "Poduzeće Čačak " + std::to_string(forms);
    a.ADRESA = "Ilica 1, Zagreb";
    a.VRSTOBVEZNIKA = "01";
    a.OBRMJE = "05";
    a.OBRGOD = "2005";
    a.GODPLA = "2005";
    a.MJEPLA = "06";
    std::vector<std::string> rows;
    for (long i = 0; i < persons; ++i) {
      TBOSIGUR r;
      r.JMBG = validMbg(forms * 1000 + i);
      // Only the first, second and third persons of each form carry a finding, one each.
      if (i == 0) r.JMBG.back() = static_cast<char>('0' + (r.JMBG.back() - '0' + 1) % 10);  // wrong check digit
      r.PREZIME = "Šimić Željka " + std::to_string(i);
      r.OPCINA = i == 1 ? "9999" : "0019";  // an unknown municipality
      r.OSNOVA1 = "11";
      r.OBRRAZD1 = 1;
      r.OBRRAZD2 = 31;
      r.IZNOS7 = r.IZNOS8 = Decimal::fromInt(1000 + i % 300);
      r.IZNOS9 = r.IZNOS8.percent(Decimal::fromInt(i == 2 ? 50 : 15));  // off by more than 300.00
      r.IZNOS10 = r.IZNOS8.percent(Decimal::fromInt(5));
      r.IZNOS11 = r.IZNOS7 - r.IZNOS9 - r.IZNOS10;
      a.IZNOS7 += r.IZNOS7;
      a.IZNOS8 += r.IZNOS8;
      a.IZNOS9 += r.IZNOS9;
      a.IZNOS10 += r.IZNOS10;
      a.IZNOS11 += r.IZNOS11;
      // Rows wait until the form record, which carries their sums, has been written ahead of them.
      rows.push_back(insuredRecord(r, i + 1, SignStyle::Zero));
    }
    a.BROJOSIG = static_cast<std::int32_t>(persons);
    put(formRecord(a, SignStyle::Zero));
    for (const std::string& r : rows) put(r);
    put(formTrailerRecord(a, persons, sent));
    ++forms;
  }
  put(fileTrailerRecord(apl, sent, forms, HeaderRule::Collective));
  if (out.close()) std::abort();
}

}  // namespace kdm::bench
