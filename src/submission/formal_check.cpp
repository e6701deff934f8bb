/*
 * Runs the formal check of a submission file. CheckTables loads the code tables into memory, and
 * the file is copied to TBVALTA1.TXT and read record by record. RecordChecker checks each record
 * by its type and returns findings. Every record is written to TBIZLAZ and every finding to
 * TBIZLAZ1, all in one commit at the end. RecordChecker carries state across records: a form
 * record (type 3) resets the per-form totals, counters and cached codes; insured rows (type 5) add
 * to the sums and are checked against the control-matrix bounds loaded into GLO.Ranges; the form
 * trailer (type 7) compares those sums and counts with the form; and the file trailer (type 9)
 * compares the number of forms. Type 5 and type 7 records therefore depend on the form record that
 * came before them.
 */
#include "submission/formal_check.h"

#include "checks/checks.h"
#include "controls/control_range.h"
#include "data/run_unit.h"
#include "platform/fault.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/hash.h"
#include "platform/text.h"
#include "app/parameters.h"
#include "submission/check_text.h"

namespace kdm {
namespace {

// While the application parameters still carry this JMBG, both openFormalCheck and runFormalCheck
// refuse to start.
constexpr const char* kPlaceholderJmbg = "1111111111111";
constexpr const char* kFileField = "LOC:Datoteka";  // the entry "Traži se izlazna datoteka"
// All-zero fields mean "not filled" for the 8-digit MB, the 12-character MB with its suffix, and
// the 13-digit MBG.
constexpr std::string_view kZeros8 = "00000000", kZeros12 = "000000000000", kZeros13 = "0000000000000";
// A contribution may differ from the one the rates give by this much.
constexpr Decimal kTolerance = Decimal::fromInt(300);

// Where a field lies in the 250 bytes of a record.
struct Pos {
  // at is a 0-based offset into the raw record.
  std::size_t at, width;
  std::string_view of(std::string_view raw) const { return raw.substr(at, width); }
};

Pos pos(const char* name) {
  const FixedField* f = submissionField(name);
  // Field positions are 1-based, so one is subtracted.
  return {f->position - 1, f->width};
}

// Length without trailing blanks: "12345   " counts as 5. This lets a short value be told apart
// from a full-width one.
std::size_t length(std::string_view s) { return trimRight(s).size(); }

// Codes and names are converted from the record's raw bytes before table lookups and before going
// into findings.
std::string utf8(std::string_view raw) { return cp1250ToUtf8(raw); }

// Store keys compare without trailing blanks and without letter case.
std::string fold(std::string_view text) {
  // ASCII letters are lowered by adding 0x20, and other characters are decoded as UTF-8 and
  // case-folded, so "Ab  " and "aB" both fold to "ab".
  text = trimRight(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
      ++i;
    } else {
      appendUtf8(out, foldCase(decodeUtf8(text, i)));
    }
  }
  return out;
}

// A key of several components; each is length-prefixed, so no component's
// content can be mistaken for a separator.
void addPart(std::string& key, std::string_view part) {
  // Example: compositeKey("01", "2") gives "2:011:2", while ("0", "12") gives "1:02:12". Plain
  // concatenation would have made both "012".
  std::string f = fold(part);
  key += std::to_string(f.size());
  key += ':';
  key += f;
}

template <class... Parts>
std::string compositeKey(Parts... parts) {
  std::string key;
  (addPart(key, parts), ...);
  return key;
}

template <class T, class Fn>
Error readAll(DataStore& store, const char* key, Fn fn) {
  File<T> f(store);
  if (Error e = f.open()) return e;
  if (Error e = f.setStart(key)) return e;
  Error e;
  while (!(e = f.next())) fn(f.rec);
  return e.kind() == ErrorCode::NoMoreRecords ? ok() : e;
}

// A whole number read from numeric text, truncated and held within the
// range of an int, so that no text makes an arithmetic overflow.
long long wholeValue(std::string_view s) {
  // A NaN falls to the lower limit because the comparison fails. "2024" gives 2024.
  double v = numericValue(s);
  if (!(v > -1e9)) return -1000000000LL;
  if (v > 1e9) return 1000000000LL;
  return static_cast<long long>(v);
}

// An amount that does not decode counts as a default Decimal, so checks continue and the field's
// own numeric test reports it.
Decimal amountOf(std::string_view raw15) { return decodeAmount(raw15).value_or(Decimal()); }

Decimal abs(Decimal d) { return d.isNegative() ? -d : d; }


// Matrix codes appear in messages without their trailing blanks.
std::string codeText(const std::string& code) { return std::string(trimRight(code)); }

}  // namespace

// ------------------------------------------------------------ CheckTables

Error CheckTables::load(DataStore& store) {
  // Every table is cleared first, so a second load replaces the data and does not mix it with the
  // old.
  obligorKinds_.clear();
  paymentKinds_.clear();
  bases_.clear();
  serviceMarks_.clear();
  municipalities_.clear();
  rates_.clear();
  matrix_.clear();
  // Read in key order and keep the first of equal keys, as a read by key does.
  if (Error e = readAll<TBVRSOBV>(store, "KEYSIFRA", [&](const TBVRSOBV& r) { obligorKinds_.emplace(fold(r.SIFRA), r); }))
    return e;
  // Only the presence of a code matters for these four tables, so they keep a flag, not the
  // record.
  if (Error e = readAll<TBVRSUPL>(store, "KEYSIFRA", [&](const TBVRSUPL& r) { paymentKinds_.emplace(fold(r.SIFRA), true); }))
    return e;
  if (Error e = readAll<TBOSNOBR>(store, "KEYSIFRA", [&](const TBOSNOBR& r) { bases_.emplace(fold(r.SIFRA), true); }))
    return e;
  if (Error e = readAll<TBOZNSTA>(store, "KEYSIFRA", [&](const TBOZNSTA& r) { serviceMarks_.emplace(fold(r.SIFRA), true); }))
    return e;
  if (Error e = readAll<TBOPCINE>(store, "KEYSIFRA", [&](const TBOPCINE& r) { municipalities_.emplace(fold(r.SIFRA), true); }))
    return e;
  // The parts are added in the order VRSTOBRACUNA, VRSTAOBVEZNIKA, OSNOVOBRA, STAZ, CLANDN. rate()
  // builds its key as voi, vob, oo, staz, clandn, and the two orders must match or every lookup
  // misses.
  if (Error e = readAll<TBSTOPE>(store, "KEYOSNOV", [&](const TBSTOPE& r) {
        rates_.emplace(compositeKey(r.VRSTOBRACUNA, r.VRSTAOBVEZNIKA, r.OSNOVOBRA, r.STAZ, r.CLANDN), r);
      }))
    return e;
  // The matrix key is VOB, VOI, OO, the same order that matrix() uses.
  return readAll<VEZNATAB>(store, "KEYVOB_VOI",
                           [&](const VEZNATAB& r) { matrix_.emplace(compositeKey(r.VOB, r.VOI, r.OO), r); });
}

const TBVRSOBV* CheckTables::obligorKind(std::string_view vob) const {
  auto it = obligorKinds_.find(fold(vob));
  // The pointer points into the table and stays usable until the next load clears it;
  // RecordChecker keeps such pointers between records.
  return it == obligorKinds_.end() ? nullptr : &it->second;
}
bool CheckTables::paymentKind(std::string_view voi) const { return paymentKinds_.count(fold(voi)) != 0; }
bool CheckTables::basis(std::string_view oo) const { return bases_.count(fold(oo)) != 0; }
bool CheckTables::serviceMark(std::string_view mark) const { return serviceMarks_.count(fold(mark)) != 0; }
bool CheckTables::municipality(std::string_view code) const { return municipalities_.count(fold(code)) != 0; }

const TBSTOPE* CheckTables::rate(std::string_view voi, std::string_view vob, std::string_view oo,
                                 std::string_view staz, std::string_view clandn) const {
  auto it = rates_.find(compositeKey(voi, vob, oo, staz, clandn));
  return it == rates_.end() ? nullptr : &it->second;
}

const VEZNATAB* CheckTables::matrix(std::string_view vob, std::string_view voi, std::string_view oo) const {
  auto it = matrix_.find(compositeKey(vob, voi, oo));
  return it == matrix_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------- RecordChecker

// The record being checked and where its findings go.
struct RecordChecker::Context {
  // number is the 1-based record number, raw the whole record, and out the list that collects this
  // record's findings.
  std::int64_t number;
  std::string_view raw;
  std::vector<Finding>& out;
  const std::string* name;     // the name column, when it is known already
  std::string_view nameMbg;    // else built from these two fields (insured person)
  std::string_view nameText;
  std::string built;

  std::string_view operator[](const Pos& p) const { return p.of(raw); }

  // The name of an insured person is built only when a finding is added, so a clean row costs no
  // conversion. The column label is cut to 10 characters, so "SL5:KD5IOSN" is stored as
  // "SL5:KD5IOS".
  void add(std::string_view column, char type, std::string message) {
    if (!name) {
      built = utf8(nameMbg) + " " + utf8(nameText);
      name = &built;
    }
    Finding f;
    f.record = number;
    f.column = std::string(leftChars(column, 10));
    f.type = type;
    f.name = *name;
    f.message = std::move(message);
    out.push_back(std::move(f));
  }
};

// Dates in records must fall between first_ (1 January 2005) and the day of the run.
RecordChecker::RecordChecker(Globals& glo, const CheckTables& tables, Date today)
    : GLO(glo), tables_(tables), today_(today), first_(*Date::fromYmd(2005, 1, 1)) {}

void RecordChecker::check(std::int64_t number, const SubmissionLine& line, std::vector<Finding>& findings) {
  // name starts null, so each record kind must point it at a fixed name, or give the fields it is
  // built from, before adding a finding.
  Context c{number, line.raw(), findings, nullptr, {}, {}, {}};
  switch (line.type()) {
    case '0': header(c); break;
    case '3': form(c); break;
    case '5': insured(c); break;
    case '7': formTrailer(c); break;
    case '9': fileTrailer(c); break;
    default: {
      // Not a record of a submission file at all (text, zeros, random
      // bytes): one error and nothing else, so such a file never reads as clean.
      static const std::string kNoName;
      // An unknown record gets an empty name column.
      c.name = &kNoName;
      c.add("TIPSLOGA", 'F', "Nepoznat tip sloga");
      break;
    }
  }
}

namespace {

// DDMMYYYY between 1 January 2005 and today; a day that does not exist is
// never in range.
bool inRange(std::string_view raw8, Date first, Date last) {
  auto d = decodeDate(raw8);
  // A date that does not decode is out of range, so a malformed DDMMYYYY gives the range finding.
  return d && first <= *d && *d <= last;
}

bool mbFails(Globals& GLO, std::string_view mb12) {
  std::string_view mb8 = mb12.substr(0, 8);
  // Only the first 8 digits are checked. All zeros count as "not filled" and pass, so an empty MB
  // gets only the numeric-test finding.
  return mb8 != kZeros8 && !MbCheck(GLO, mb8);
}

bool startsWith8or9(std::string_view s) { return !s.empty() && (s[0] == '8' || s[0] == '9'); }

}  // namespace

void RecordChecker::header(Context& c) {
  // The statics are looked up once, on the first header record, and reused for every later file in
  // the process.
  static const Pos MBOO = pos("KD0MBOO"), MBGO = pos("KD0MBGO"), NAOB = pos("KD0NAOB"), ADOB = pos("KD0ADOB"),
                   OSOB = pos("KD0OSOB"), DTMN = pos("KD0DTMN"), OFOR = pos("KD0OFOR");
  static const std::string kName = "Slog tipa 0";
  c.name = &kName;
  std::string_view mboo = c[MBOO], mbgo = c[MBGO], dtmn = c[DTMN];
  // The field must be numeric and have at least 12 characters before trailing blanks.
  if (!isNumeric(mboo) || length(mboo) < 12) c.add("KD0MBOO", 'F', "MB ovlaštene osobe mora biti numerik");
  if (mbFails(GLO, mboo)) c.add("KD0MBOO", 'F', "MB ovlaštene osobe nije točan po modulu 11");
  if (!isNumeric(mbgo) || length(mbgo) < 13) c.add("KD0MBGO", 'F', "MBG ovlaštene osobe mora biti numerik");
  if (mbgo != kZeros13 && !MbgCheck(GLO, mbgo)) c.add("KD0MBGO", 'F', "MBG ovlaštene osobe nije točan po modulu 11");
  if (isBlank(c[NAOB])) c.add("KD0NAOB", 'U', "Naziv ili prezime i ime ovlaštene osobe mora biti popunjeno");
  if (isBlank(c[ADOB])) c.add("KD0ADOB", 'U', "Adresa ovlaštene osobe mora biti popunjena");
  if (isBlank(c[OSOB])) c.add("KD0OSOB", 'U', "Osoba za kontakt mora biti popunjena");
  if (!isNumeric(dtmn) || length(dtmn) < 8) c.add("KD0DTMN", 'F', "Datum nije numerik=" + utf8(dtmn));
  if (!inRange(dtmn, first_, today_)) c.add("KD0DTMN", 'F', "Pogrešan datum slanja sloga");
  // The column label is written as "RM0OFOR" and goes into the finding unchanged.
  if (c[OFOR] != kFormatMark) c.add("RM0OFOR", 'U', "Pogrešna oznaka formata ");
}

void RecordChecker::form(Context& c) {
  static const Pos MBOO = pos("KD3MBOO"), MBGO = pos("KD3MBGO"), RBSU = pos("KD3RBSU"), NAOB = pos("KD3NAOB"),
                   ADOB = pos("KD3ADOB"), VROB = pos("KD3VROB"), MMGG = pos("KD3MMGG"), VROI = pos("KD3VROI"),
                   BROS = pos("KD3BROS"), IGMM = pos("KD3IGMM");
  static const Pos AMOUNTS[5] = {pos("KD3IBRT"), pos("KD3IOSN"), pos("KD3IST1"), pos("KD3IST2"), pos("KD3INET")};
  static const char* const kColumns[5] = {"KD3IBRT", "KD3IOSN", "KD3IST1", "KD3IST2", "KD3INET"};
  static const char* const kNotNumeric[5] = {
      "Obračunati mjesečni iznos mora biti numerik", "Osnovica za obračun doprinosa mora biti numerik",
      "Doprinos za I. stup mora biti numerik", "Doprinos za II. stup mora biti numerik",
      "Iznos neto isplate mora biti numerik"};

  // Starting a form resets the count of its insured rows that the type-7 trailer compares against
  // KD7BRSL.
  insured_ = 0;
  // The form's name is kept, so the trailers of types 7 and 9 show it in their findings.
  formName_ = utf8(c[NAOB]);
  c.name = &formName_;
  std::string_view mboo = c[MBOO], mbgo = c[MBGO], mmgg = c[MMGG], vrob = c[VROB], vroi = c[VROI];

  // The modulus check runs only on a 12-character numeric MB; otherwise only the numeric finding
  // is given.
  if (isNumeric(mboo) && length(mboo) == 12) {
    if (mbFails(GLO, mboo)) c.add("KD3MBOO", 'F', "MB obveznika nije točan po modulu 11");
  } else {
    c.add("KD3MBOO", 'F', "MB obveznika mora biti numerik");
  }
  if (!isNumeric(mbgo) || length(mbgo) < 13)
    c.add("KD3MBGO", 'F', "MBG obveznika mora biti numerik");
  else if (mbgo != kZeros13 && !MbgCheck(GLO, mbgo))
    c.add("KD3MBGO", 'F', "MBG obveznika nije točan po modulu 11");
  bool periodNumeric = isNumeric(mmgg) && length(mmgg) == 6;
  if (periodNumeric) {
    // The year is characters 3 to 6, so "032004" gives 2004 and the finding.
    if (wholeValue(mmgg.substr(2, 4)) < 2005)
      c.add("KD3MMGG", 'F', "Tip sloga 3. - Obračunska godina mora biti veća od 2004.");
  } else {
    c.add("KD3MMGG", 'F', "Tip sloga 3. - obračunska godina i mjesec nisu numerik");
  }
  std::string_view igmm = c[IGMM];
  if (!isNumeric(igmm) || length(igmm) < 6)
    c.add("KD3IGMM", 'F', "Tip sloga 3. - Godina i mjesec isplate mora biti numerik");
  bool embassy = vrob == "17";  // obligor type 17 may carry any MB and MBG
  // Outside type 17, a filled MB together with a filled MBG is allowed only when the MB starts
  // with 8 or 9.
  if (!embassy && mboo != kZeros12 && mbgo != kZeros13 && !startsWith8or9(mboo))
    c.add("KD3MBGO", 'F', "Nije dozvoljeno upisati MB i MBG obveznika, izuzev ako MB firme počinje sa 8 ili 9 ");
  if (isBlank(c[NAOB])) c.add("KD3NAOB", 'F', "Naziv ili prezime i ime obveznika osobe ne smije biti prazna");
  if (isBlank(c[ADOB])) c.add("KD3ADOB", 'U', "Adresa obveznika ne smije biti prazna");
  const TBVRSOBV* kind = tables_.obligorKind(utf8(vrob));
  if (!kind) {
    c.add("KD3VROB", 'F', "Nepoznata vrsta obveznika");
  } else if (!embassy) {
    bool noMb = mboo == kZeros12 || isBlank(mboo);
    bool noMbg = mbgo == kZeros13 || isBlank(mbgo);
    // When the obligor kind requires an MB ("DA"), its first 8 digits must not be zeros or blank.
    if (sameText(kind->MB01, "DA") && (mboo.substr(0, 8) == kZeros8 || isBlank(mboo)))
      c.add("KD3MBOO", 'F', "MB pravne osobe mora biti upisan");
    // When the kind requires an MBG, an all-zero or blank MBG is reported; this finding is filed
    // under the MB column.
    if (sameText(kind->MBG, "DA") && noMbg) c.add("KD3MBOO", 'F', "MB pravne osobe mora biti upisan");
    if (!noMb && !noMbg && !startsWith8or9(mboo) && vrob != "02" && vrob != "21")
      c.add("KD3MBOO", 'F', "MB i MBG mogu biti upisani samo za VOB=02 i ako MB počine sa 8 ili 9, VOB nije 02 i 21");
  }
  if (!isNumeric(mmgg) || length(mmgg) < 6) c.add("KD3MMGG", 'F', "Mjesec i godina nisu numerik");
  if (!tables_.paymentKind(utf8(vroi))) c.add("KD3VROI", 'F', "Nepoznata vrsta uplate");
  std::string_view bros = c[BROS];
  if (!isNumeric(bros) || length(bros) < 5) c.add("KD3BROS", 'F', "Broj osiguranika mora biti numerik");
  for (int i = 0; i < 5; ++i) {
    // The first character of each amount is left out of the numeric test; the rest must be numeric
    // with at least 14 characters.
    std::string_view digits = c[AMOUNTS[i]].substr(1);
    if (!isNumeric(digits) || length(digits) < 14) c.add(kColumns[i], 'F', kNotNumeric[i]);
  }

  // The form's totals now stand against the sums of its insured persons.
  for (int i = 0; i < 5; ++i) {
    // The form's totals are set here, and the insured rows add to sums_ in whole units;
    // formTrailer compares the two.
    totals_[i] = amountOf(c[AMOUNTS[i]]);
    sums_[i] = 0;
    perPerson_[i] = Decimal();
  }
  lastMbg_.clear();
  vob_ = utf8(vrob);
  voi_ = utf8(vroi);
  // Marking the cached codes invalid forces fresh lookups on the next insured row, since the
  // obligor and payment kinds may have changed.
  codes_.valid = false;
  rbsu_ = std::string(c[RBSU]);
  // The month and year are kept for the day-of-month checks of the insured rows.
  month_ = wholeValue(mmgg.substr(0, 2));
  year_ = wholeValue(mmgg.substr(2, 4));
  // forms_ is never reset, so it counts every form in the run for the type-9 trailer.
  ++forms_;
}

void RecordChecker::insured(Context& c) {
  static const Pos MBGO = pos("KD5MBGO"), IMPR = pos("KD5IMPR"), GROP = pos("KD5GROP"), OSOB = pos("KD5OSOB"),
                   RAZD = pos("KD5RAZD");
  static const Pos AMOUNTS[5] = {pos("KD5IBRT"), pos("KD5IOSN"), pos("KD5IST1"), pos("KD5IST2"), pos("KD5INET")};
  static const char* const kColumns[5] = {"KD5IBRT", "SL5:KD5IOSN", "KD5IST1", "KD5IST2", "KD5INET"};
  static const char* const kNotNumeric[5] = {
      "Obračunati mjesečni iznos mora biti numerik", "Osnovica za obračun doprinosa za MO mora biti numerik",
      "Uplaćeni iznos za doprinose za MO I. stup mora biti numerik",
      "Uplaćeni iznos doprinosa za MO II. stup mora biti numerik", "Neto iznos mora biti numerik"};

  ++insured_;
  std::string_view mbgo = c[MBGO], osob = c[OSOB], razd = c[RAZD], grop = c[GROP];
  // The name column of an insured row is built from its MBG and name fields, and only when a
  // finding arises.
  c.nameMbg = mbgo;
  c.nameText = c[IMPR];

  Decimal a[5];
  for (int i = 0; i < 5; ++i) a[i] = amountOf(c[AMOUNTS[i]]);
  // A person's further rows may leave at zero what an earlier row carried.
  if (mbgo != lastMbg_)
    for (Decimal& v : perPerson_) v = Decimal();
  // perPerson_ keeps the last positive amount of each column for the current MBG. Example: row 1
  // has I. stup 500 and a second row of the same person has 0; perPerson_[2] stays 500, so that
  // zero is excused against a positive lower bound.
  for (int i = 0; i < 5; ++i)
    if (a[i] > Decimal()) perPerson_[i] = a[i];
  lastMbg_.assign(mbgo);

  // Rows of a form mostly repeat the codes of the row before: the lookups
  // are made again only when the codes change.
  bool member = a[3] > Decimal();
  // The cache is keyed on the raw KD5OSOB and the member flag, because the rate lookup depends on
  // both.
  if (!codes_.valid || codes_.osob != osob || codes_.member != member) {
    std::string oo = utf8(osob.substr(0, 2)), staz = utf8(osob.substr(2, 1));
    codes_.valid = true;
    codes_.osob.assign(osob);
    codes_.member = member;
    codes_.basis = tables_.basis(oo);
    codes_.mark = tables_.serviceMark(staz);
    codes_.rate = tables_.rate(voi_, vob_, oo, staz, member ? "D" : "N");
    codes_.matrix = tables_.matrix(vob_, voi_, oo);
  }
  // The municipality lookup is repeated only when the code differs from the previous row's.
  if (grop != lastGrop_) {
    lastGrop_.assign(grop);
    municipalityKnown_ = tables_.municipality(utf8(grop));
  }

  bool mbgNumeric = isNumeric(mbgo);
  if (mbgNumeric && !MbgCheck(GLO, mbgo)) c.add("KD5MBGO", 'F', "MBG osiguranika nije točan po modulu 11");
  if (!mbgNumeric) c.add("KD5MBGO", 'F', "MBG osiguranika mora biti numerik");
  if (isBlank(c[IMPR])) c.add("KD5IMPR", 'U', "Prezime i ime osiguranika je obavezan podatak");
  if (!municipalityKnown_) c.add("KD5GROP", 'U', "Nepoznata općina osiguranika");
  if (!codes_.basis) c.add("KD5OSOB", 'F', "Pogrešna osnova osiguranja");
  if (!codes_.mark) c.add("KD5OSOB", 'F', "Pogrešna oznaka uvećanog staža");
  for (int i = 0; i < 5; ++i)
    if (!isNumeric(c[AMOUNTS[i]].substr(1))) c.add(kColumns[i], 'F', kNotNumeric[i]);

  // The contributions the rates give for this row.
  Decimal expected1, expected2;
  if (const TBSTOPE* sto = codes_.rate) {
    // Both expected contributions are taken from the base amount a[1]. With no rate row they stay
    // default, and the difference checks below compare against that.
    expected1 = a[1].percent(sto->PRVISTUP1 + sto->PRVISTUP2);
    expected2 = a[1].percent(sto->DRUGISTUP1 + sto->DRUGISTUP2);
  }
  Decimal expectedTotal = expected1 + expected2;

  // The bounds of the control matrix. Without a row of its own the
  // combination has no bounds, and another combination's are not checked
  // against it.
  const VEZNATAB* vez = codes_.matrix;
  // Without a matrix row there is one finding, and every bound check below is skipped because vez
  // is null.
  if (!vez) c.add("KD5OSOB", 'F', "Tip sloga 5. Pogrešan OO za obveznika = " + vob_ + " VOI=" + voi_);
  // GLO.Ranges is filled again only when the matrix row changes; loaded_ remembers which row it
  // holds.
  if (vez && loaded_ != vez) {
    ControlRangeLoad(GLO, *vez);
    loaded_ = vez;
  }
  const ControlRanges& r = GLO.Ranges;
  // where dereferences vez, so it is called only after vez has been checked to be non-null.
  auto where = [&] { return " Provjerite kontrolnu tablicu za VOB=" + vez->VOB + " VOI=" + vez->VOI + " OO=" + vez->OO; };
  auto outside = [&](int i, const Bounds& b) {
    if (!vez || b.allows(a[i])) return false;
    // An amount outside the bounds is excused only when the lower bound is above zero, this row
    // has zero, and an earlier row of the same person carried a positive amount.
    bool excused = b.low > Decimal() && a[i].isZero() && perPerson_[i] > Decimal();
    return !excused;
  };
  auto dayWrong = [&](long long day, const Bounds& b) {
    if (!b.allows(day)) return true;
    // After the bounds, the day must also exist in the form's month and year. This check is
    // skipped when the month read is below 1.
    return month_ >= 1 && !DayInMonthCheck(GLO, static_cast<int>(year_), static_cast<int>(month_), static_cast<int>(day));
  };

  if (vez && !r.OBRMJE.allows(month_))
    c.add("KD3MMGG", 'F', "Tip sloga 5. - obračunski mjesec mora biti " + codeText(vez->OBRMJE) + where());
  if (vez && dayWrong(wholeValue(razd.substr(0, 2)), r.DANOD))
    c.add("KD5RAZD", 'F', "Tip sloga 5. - Greška - razdoblje od mora biti " + codeText(vez->DANOD) + "." + where());
  if (vez && dayWrong(wholeValue(razd.substr(2, 2)), r.DANDO))
    c.add("KD5RAZD", 'F', "Tip sloga 5. - Greška - razdoblje do mora biti " + codeText(vez->DANDO) + "." + where());
  if (outside(0, r.IZNOS7))
    c.add("KD5IBRT", 'F', "Tip sloga 5. - Iznos obračunane plaće (IV.7) mora biti " + codeText(vez->IZNOS7) + "." + where());
  if (outside(1, r.IZNOS8))
    c.add("KD5IOSN", 'F', "Tip sloga 5. - Osnovica za doprinose mora biti " + codeText(vez->IZNOS8) + "." + where());
  if (outside(2, r.IZNOS9))
    c.add("KD5IST1", 'F', "Tip sloga 5. - Iznos doprinosa za I. stup mora biti " + codeText(vez->IZNOS9) + "." + where());
  // The I. stup difference is only a warning ('U'); the II. stup and total differences below are
  // errors ('F'). All of them apply only when a base is given and the difference exceeds
  // kTolerance.
  if (a[1] > Decimal() && a[2] > Decimal() && abs(a[2] - expected1) > kTolerance)
    c.add("KD5IST1", 'U',
          "Upozorenje - razlika u obračunatom doprinosu I. stupa: " + pictureN10_2(a[2]) + "  - " +
              pictureN10_2(expected1));
  if (outside(3, r.IZNOS10))
    c.add("KD5IST2", 'F', "Tip sloga 5. - Iznos doprinosa za II.stup mora biti " + codeText(vez->IZNOS10) + "." + where());
  if (a[1] > Decimal() && a[3] > Decimal() && abs(a[3] - expected2) > kTolerance)
    c.add("KD5IST2", 'F',
          "Tip sloga 5. - Postoji razlika u obračunu doprinosa :" + pictureN10_2(a[3]) + "  - " +
              pictureN10_2(expected2));
  if (a[1] > Decimal() && abs(a[2] + a[3] - expectedTotal) > kTolerance)
    c.add("KD5IST2", 'F',
          "Upozorenje - razlika o ukupno obračunatom doprinosu : " + pictureN10_2(a[2] + a[3]) + "  - " +
              pictureN10_2(expectedTotal));
  if (outside(4, r.IZNOS11))
    c.add("KD5INET", 'F', "Tip sloga 5. - Iznos isplaćene plaće mora biti " + codeText(vez->IZNOS11) + "." + where());

  // Each amount is added in whole units, so the trailer comparison involves no rounding.
  for (int i = 0; i < 5; ++i) sums_[i] += a[i].units();
}

void RecordChecker::formTrailer(Context& c) {
  static const Pos MBOO = pos("KD7MBOO"), MBGO = pos("KD7MBGO"), RBSU = pos("KD7RBSU"), BRSL = pos("KD7BRSL"),
                   DTRS = pos("KD7DTRS");
  // The trailer's findings carry the name of the form it closes.
  c.name = &formName_;
  std::string_view mboo = c[MBOO], mbgo = c[MBGO], brsl = c[BRSL], dtrs = c[DTRS];
  if (!isNumeric(mboo) || length(mboo) < 12) c.add("KD7MBOO", 'F', "MB obveznika nije numerik");
  if (mbFails(GLO, mboo)) c.add("KD7MBOO", 'F', "MB obveznika nije točan po modulu 11");
  bool mbgNumeric = isNumeric(mbgo) && length(mbgo) == 13;
  if (mbgNumeric && !MbgCheck(GLO, mbgo)) c.add("KD7MBGO", 'F', "MBG obveznika nije točan po modulu 11");
  if (!mbgNumeric) c.add("KD7MBGO", 'F', "MBG obveznika mora biti numerik");
  // The trailer's serial must equal the serial of the preceding form record.
  if (!sameText(c[RBSU], rbsu_)) c.add("KD7RBSU", 'F', "Identifikator nije jednak Identifikatoru u slogu tipa 3");
  bool countNumeric = isNumeric(brsl) && length(brsl) == 5;
  // A 5-digit numeric count must equal the number of type-5 rows since the last form. A count that
  // is not numeric gets only the second finding.
  if (countNumeric && numericValue(brsl) != static_cast<double>(insured_))
    c.add("KD7BRSL", 'F',
          "Broj slogova tipa 5 nije jednak broju upisanih slogova " + padLeft(numberText(brsl), 5) + " " +
              padLeft(std::to_string(insured_), 5));
  if (!countNumeric) c.add("KD7BRSL", 'F', "Broj slogova nije numerik");
  // A numeric or short date is checked against the range. An 8-character non-numeric date skips
  // that check and gets only the finding that follows.
  if ((isNumeric(dtrs) || length(dtrs) < 8) && !inRange(dtrs, first_, today_))
    c.add("KD7DTRS", 'F', "Datum formiranja je pogrešan");
  if (length(dtrs) == 8 && !isNumeric(dtrs)) c.add("KD7DTRS", 'F', "Pogrešan datum formiranja ");

  // The form total is widened to __int128, so it compares with the summed units on the same scale.
  auto total = [&](int i) { return static_cast<__int128>(totals_[i].units()); };
  // A mismatch of III.1 against the IV.7 sum is only a warning; the four below are errors.
  if (total(0) != sums_[0])
    c.add("KD3DIOI", 'U',
          "Zbroj III.1 ne odgovara sumi IV.7 tj. III.1=" + pictureN15_4(total(0)) + " - Suma IV.7=" +
              pictureN15_4(sums_[0]));
  if (total(1) != sums_[1])
    c.add("KD3IOSN", 'F',
          "Zbroj III.2 ne odgovara sumi IV.8 tj. III.2=" + pictureN15_4(total(1)) + " - Suma IV.8=" +
              pictureN15_4(sums_[1]));
  if (total(2) != sums_[2])
    c.add("KD3IST1", 'F',
          "Zbroj III.3 ne odgovara sumi IV.9 tj. III.3=" + pictureN15_2(total(2)) + " - Suma IV.9=" +
              pictureN15_2(sums_[2]));
  if (total(3) != sums_[3])
    c.add("KD3IST2", 'F',
          "Zbroj III.4 ne odgovara sumi IV.10 tj. III.4=" + pictureN15_2(total(3)) + " - Suma IV.10=" +
              pictureN15_2(sums_[3]));
  if (total(4) != sums_[4])
    c.add("KD3INET", 'F',
          "Zbroj III.5 ne odgovara sumi IV.11 tj. III.5=" + pictureN15_2(total(4)) + " - Suma IV.11=" +
              pictureN15_2(sums_[4]));
}

void RecordChecker::fileTrailer(Context& c) {
  static const Pos MBOO = pos("KD9MBOO"), MBGO = pos("KD9MBGO"), DTMN = pos("KD9DTMN"), BROJ = pos("KD9BROJ");
  // The file trailer's findings carry the name of the last form read.
  c.name = &formName_;
  std::string_view mboo = c[MBOO], mbgo = c[MBGO], dtmn = c[DTMN], broj = c[BROJ];
  if (!isNumeric(mboo) || length(mboo) < 12) c.add("KD9MBOO", 'F', "MB ovlaštene osobe nije numerik");
  if (mbFails(GLO, mboo)) c.add("KD9MBOO", 'F', "MB ovlaštene osobe nije točan po modulu 11");
  bool mbgNumeric = isNumeric(mbgo) && length(mbgo) == 13;
  if (mbgNumeric && !MbgCheck(GLO, mbgo)) c.add("KD9MBGO", 'F', "MBG obveznika nije točan po modulu 11");
  if (!mbgNumeric) c.add("KD9MBGO", 'F', "MBG ovlaštene osobe mora biti numerik");
  if ((isNumeric(dtmn) || length(dtmn) < 8) && !inRange(dtmn, first_, today_))
    c.add("KD9DTMN", 'F', "Pogrešan datum formiranja sloga");
  if (length(dtmn) == 8 && !isNumeric(dtmn)) c.add("KD9DTMN", 'F', "Pogrešan datum formiranja sloga");
  bool countNumeric = isNumeric(broj) && length(broj) == 6;
  // The 6-digit count must equal the number of form records read in the whole run.
  if (countNumeric && numericValue(broj) != static_cast<double>(forms_))
    c.add("KD9BROJ", 'U', "Broj slogova tipa 3 nije identičan podatku KD9BROJ");
  if (!countNumeric) c.add("KD9BROJ", 'U', "Broj podataka nije numerik");
}

// ------------------------------------------------------------- the run

bool openFormalCheck(DataStore& store, std::string& defaultPath, Reporter& out) {
  // This reads the application parameters, refuses while the placeholder JMBG is set, and
  // otherwise offers the output directory as the default path.
  APLPARAM apl;
  readParameters(store, apl);
  if (sameText(apl.JMBG, kPlaceholderJmbg)) {
    out.message("Ispravite podatke o ovlaštenoj osobi.| Ispavak izvršite kroz Servisi/Aplikacijski parametri");
    return false;
  }
  defaultPath = outputDirectory(store, apl);
  return true;
}

namespace {

// A reused record buffer of TBIZLAZ or TBIZLAZ1 with its field indices.
struct RecordRow {
  // One blank record is reused for every row; each field is addressed by an index looked up once.
  Record rec;
  explicit RecordRow(const RecordFile& file) : rec(file.blank()) {}
  int at(const char* name) const { return rec.index(name); }
};

void setTrimmed(Record& rec, int field, std::string text) {
  // Trailing blanks are cut before a text is stored, so fields hold no padding.
  text.resize(trimRight(text).size());
  rec.setText(field, std::move(text));
}

}  // namespace

bool runFormalCheck(Globals& GLO, DataStore& store, const std::string& path, Reporter& out, CheckSummary* summary) {
  CheckSummary local;
  // The counts go to the caller's summary when one is given. It is reset first, so a failed run
  // leaves zeros and checked false.
  CheckSummary& result = summary ? *summary : local;
  result = CheckSummary{};

  APLPARAM apl;
  readParameters(store, apl);
  if (sameText(apl.JMBG, kPlaceholderJmbg)) {
    out.message("Ispravite podatke o ovlaštenoj osobi.| Ispravak izvršite kroz Servisi/Aplikacijski parametri");
    return false;
  }
  CheckTables tables;
  // The tables are loaded before any file is held, so a table error stops the run without touching
  // the result.
  if (Error e = tables.load(store)) {
    out.message("Greška " + e.text);
    return false;
  }

  // No other run may copy its file to TBVALTA1.TXT or write the result
  // meanwhile; the old result is replaced by the new one in one commit, so
  // an interrupted run leaves the previous result whole, never the records
  // of one file without their findings.
  RunUnit run(store);
  if (Error e = run.hold({"TBVALTA1", "TBIZLAZ", "TBIZLAZ1"})) {
    out.message(e.text);
    return false;
  }
  // The file is read from this copy, not from the chosen path.
  const std::string copy = store.pathOf(findLabel("TBVALTA1")->diskName);
  if (copyForReading(path, copy)) {
    out.message("Greška kod preuzimanja podataka " + path);
    // A failed copy moves the focus back to the file entry.
    out.focus(kFileField);
    return false;
  }
  // The unit of work starts only after the copy succeeds, so emptying and filling TBIZLAZ and
  // TBIZLAZ1 all fall inside it.
  if (Error e = run.begin()) {
    out.message("Greška " + e.text);
    return false;
  }
  RecordFile findingsFile(store, TBIZLAZ1::kLabel);
  if (Error e = findingsFile.open(OpenMode::Exclusive)) {
    out.message("Greška pri otvaranju TBIZLAZ1.DAT " + e.text);
    return false;
  }
  if (Error e = findingsFile.empty()) {
    out.message("Greška pri pražnjenju TBIZLAZ1.DAT " + e.text);
    return false;
  }
  RecordFile recordsFile(store, TBIZLAZ::kLabel);
  if (recordsFile.open(OpenMode::Exclusive)) {
    out.message("Greška pri otvaranju TBIZLAZ.DAT");
    return false;
  }
  if (recordsFile.empty()) {
    out.message("Greška pri pražnjenju TBIZLAZ.DAT");
    return false;
  }
  out.status("Malo strpljenja. Radim...");
  SubmissionReader reader;
  if (Error e = reader.open(store, copy)) {
    out.message("Greška. Open TBVALTA1.TXT " + e.text);
    return false;
  }

  // The field indices are looked up once, before the loop, not for each record.
  RecordRow row(recordsFile), finding(findingsFile);
  const int redbroj = row.at("REDBROJ"), tipsloga = row.at("TIPSLOGA"), greska = row.at("GRESKA");
  const int pieces[5] = {row.at("REDAK1"), row.at("REDAK2"), row.at("REDAK3"), row.at("REEDAK4"), row.at("REDAK5")};
  const int fRedbroj = finding.at("REDBROJ"), fKolona = finding.at("KOLONA"), fTip = finding.at("TIP"),
            fPrezime = finding.at("PREZIME"), fGreska = finding.at("GRESKA");

  RecordChecker checker(GLO, tables, today());
  SubmissionLine line;
  std::vector<Finding> found;
  std::int64_t n = 0;
  out.progress(0, reader.size());
  while (reader.next(line)) {
    ++n;
    // Status and progress are updated every 10 records, at 10, 20, 30 and so on.
    if (n % 10 == 0) {
      out.status("Obrađeno " + padLeft(std::to_string(n), 5) + " redaka");
      out.progress(reader.bytesRead(), reader.size());
    }
    // found is cleared for each record, so a record's GRESKA flag and stored findings are its own
    // only.
    found.clear();
    checker.check(n, line, found);

    std::string_view raw = line.raw();
    row.rec.setInteger(redbroj, n);
    // The record type is taken from the character at the last position of the record.
    setTrimmed(row.rec, tipsloga, utf8(raw.substr(kSubmissionRecordWidth - 1)));
    // GRESKA is "D" when the record has at least one finding of either type, and empty otherwise.
    row.rec.setText(greska, found.empty() ? std::string() : std::string("D"));
    // Five 50-character pieces, at offsets 0, 50, 100, 150 and 200, store the whole 250-character
    // record.
    for (int i = 0; i < 5; ++i) setTrimmed(row.rec, pieces[i], utf8(raw.substr(i * 50, 50)));
    if (Error e = recordsFile.add(row.rec)) {
      out.message("Greška " + e.text);
      return false;
    }
    for (const Finding& f : found) {
      finding.rec.setInteger(fRedbroj, f.record);
      finding.rec.setText(fKolona, f.column);
      finding.rec.setText(fTip, std::string(1, f.type));
      // The name is cut to 50 characters and the message to 140, which the report prints as two
      // 70-character pieces.
      setTrimmed(finding.rec, fPrezime, std::string(leftChars(f.name, 50)));
      setTrimmed(finding.rec, fGreska, std::string(leftChars(f.message, 140)));
      if (Error e = findingsFile.add(finding.rec)) {
        out.message("Greška " + e.text);
        return false;
      }
      // Type 'U' counts as a warning; 'F' and any other type count as an error.
      ++(f.type == 'U' ? result.warnings : result.errors);
    }
  }
  // A read error returns before the commit, so the previous result stays in place.
  if (reader.error()) {
    out.message("Greška. Read TBVALTA1.TXT " + reader.error().text);
    return false;
  }
  reader.close();
  // An error from the fault point is treated like a failed commit: it is reported and false is
  // returned.
  Error e = faultPoint("check.records");
  if (!e) e = run.commit();
  if (e) {
    out.message("Greška " + e.text);
    return false;
  }
  // Progress is set to full only after a successful commit.
  out.progress(reader.size(), reader.size());
  out.status("Izvršena je kontrola datoteke.");
  // checked and records are set only here, after the result is committed.
  result.checked = true;
  result.records = n;
  return true;
}

bool showControlNumber(const std::string& path, Reporter& out) {
  std::string error;
  // On failure the error text comes back through the out-parameter and is shown. On success the
  // control number derived from the hash goes to the status line.
  auto hash = doSHAOnFile(path, &error);
  if (!hash) {
    out.message("Greška " + error);
    return false;
  }
  out.status(controlNumber(*hash));
  return true;
}

}  // namespace kdm
