/*
 * Reads the staged payroll copy line by line and turns each fixed-width line into TBUPLATE fields
 * that the callers can test and convert. PayrollReader hands every raw line to decodeLine, which
 * cuts it by the label's widths and converts it from CP1250. PayrollReader also counts lines and
 * bytes for progress. fieldNumber, digitsOrZeros and payrollAmount turn the untrusted text into
 * numbers or comparable strings, and PayrollSelection::selects combines them. stagePayrollFile
 * must succeed before openStagedPayroll, because the reader only ever opens the staged copy.
 */
#include "import/payroll_file.h"

#include <filesystem>

#include "data/catalogue.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/regular_file.h"
#include "platform/text.h"

namespace kdm {
namespace {

constexpr std::size_t kAmountWidth = 15;

// The widths of TBUPLATE's fields, in declaration order.
const std::vector<std::size_t>& lineWidths() {
  // The widths are read from the label once, on the first call. decodeLine's pointer table must
  // list the fields in the same declaration order.
  static const std::vector<std::size_t> widths = findLabel("TBUPLATE")->widths();
  return widths;
}

// One field's bytes as UTF-8, blank-padded to `width` characters.
void assignField(std::string& out, std::string_view bytes, std::size_t width) {
  out.clear();
  // Each byte is converted on its own, so every source byte becomes exactly one character, even
  // when it takes several UTF-8 bytes.
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80)
      out += c;
    else
      out += cp1250ToUtf8(std::string_view(&c, 1));
  }
  // Padding counts source bytes, not UTF-8 bytes, so the field always ends up holding `width`
  // characters.
  if (bytes.size() < width) out.append(width - bytes.size(), ' ');
}

}  // namespace

std::optional<Decimal> payrollAmount(std::string_view field) {
  if (field.size() != kAmountWidth) return std::nullopt;
  char sign = field[0];
  // A sign of '0' or a blank reads as positive, the same as '+'.
  if (sign != '-' && sign != '+' && sign != '0' && sign != ' ') return std::nullopt;
  std::int64_t cents = 0;
  for (std::size_t i = 1; i < kAmountWidth; ++i) {
    char c = field[i];
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  // The fourteen digits are cents: "+00000000012345" gives 12345 cents, which is 123.45.
  Decimal value = Decimal::fromUnits(cents * (Decimal::kUnit / 100));
  return sign == '-' ? -value : value;
}

int fieldNumber(std::string_view field) {
  std::string_view t = trim(field);
  // More than nine digits gives 0, so the sum below cannot overflow an int. For example, " 2024 "
  // gives 2024 and "20a4" gives 0.
  if (!isDigits(t) || t.size() > 9) return 0;
  int v = 0;
  for (char c : t) v = v * 10 + (c - '0');
  return v;
}

std::string digitsOrZeros(std::string_view text, std::size_t width) {
  return isDigits(text) ? std::string(text) : std::string(width, '0');
}

std::string linePaymentType(std::string_view vrsUpl) {
  // Only the last two digits count: "1" and "101" both give "01".
  return padLeft(std::to_string(fieldNumber(vrsUpl) % 100), 2, '0');
}

void decodeLine(std::string_view raw, TBUPLATE& line) {
  const auto& w = lineWidths();
  std::string* fields[] = {&line.RBOSOB, &line.MB,      &line.MB2,     &line.VRSOBV, &line.VRSTAUPLA, &line.IDENTIFIKATOR,
                           &line.GODOBRA, &line.OBRMJE, &line.OBRRAZD1, &line.OBRRAZD2, &line.JMBG,     &line.PREZIME,
                           &line.OPCINA, &line.CLANDN,  &line.OSNOVA1, &line.OSNOVA3, &line.IZNOS7,    &line.IZNOS8,
                           &line.IZNOS9, &line.IZNOS10, &line.IZNOS11};
  static_assert(sizeof fields / sizeof fields[0] == 21);
  std::size_t pos = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    // Once `pos` passes the end of a short line, every later field gets an empty piece and so is
    // all blanks. A piece that runs past the end is cut short by substr.
    std::string_view piece = pos < raw.size() ? raw.substr(pos, w[i]) : std::string_view{};
    assignField(*fields[i], piece, w[i]);
    pos += w[i];
  }
}

Error PayrollReader::open(const std::string& path) {
  // The counters are reset before the open, so a reader whose open failed reports 0 lines and 0
  // bytes.
  lines_ = consumed_ = size_ = 0;
  if (Error e = file_.openRead(path, false)) return e;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // When the size cannot be read it counts as 0, and bytesRead then stays 0.
  size_ = ec ? 0 : static_cast<std::int64_t>(size);
  return {};
}

bool PayrollReader::next(TBUPLATE& line) {
  if (!file_.readLine(raw_)) return false;
  ++lines_;
  // The +2 counts the CR LF that readLine does not return.
  consumed_ += static_cast<std::int64_t>(raw_.size()) + 2;
  decodeLine(raw_, line);
  return true;
}

PayrollObligor PayrollObligor::of(const TBPOSLOD& pos) {
  PayrollObligor o;
  o.MB01 = digitsOrZeros(pos.MB01, 8);
  o.MB02 = digitsOrZeros(pos.MB02, 4);
  o.JMBG = digitsOrZeros(pos.JMBG, 13);
  return o;
}

PayrollObligor lineObligor(const TBUPLATE& line) {
  PayrollObligor o;
  o.MB01 = digitsOrZeros(leftChars(line.MB, 8), 8);
  o.MB02 = digitsOrZeros(midChars(line.MB, 8, 4), 4);
  o.JMBG = digitsOrZeros(line.MB2, 13);
  return o;
}

bool PayrollSelection::selects(const TBUPLATE& line) const {
  // The tests run in this order: obligor, year, month, days, payment type. Both days must lie
  // within [dayFrom, dayTo]. With 1 and 31, a line for days 01 to 15 passes. With 0 and 0, only
  // lines whose days are 0 or not numeric pass.
  if (digitsOrZeros(leftChars(line.MB, 8), 8) != obligor.MB01) return false;
  if (digitsOrZeros(midChars(line.MB, 8, 4), 4) != obligor.MB02) return false;
  if (digitsOrZeros(line.MB2, 13) != obligor.JMBG) return false;
  if (fieldNumber(line.GODOBRA) != year) return false;
  if (fieldNumber(line.OBRMJE) != month) return false;
  int from = fieldNumber(line.OBRRAZD1), to = fieldNumber(line.OBRRAZD2);
  if (from < dayFrom || from > dayTo) return false;
  if (to < dayFrom || to > dayTo) return false;
  return line.VRSTAUPLA == type;
}

bool stagePayrollFile(DataStore& store, const std::string& path, Reporter& out) {
  std::string name(trimRight(path));
  if (requireRegularFile(name) || copyFileReplacing(name, store.pathOf(kStagedPayroll))) {
    out.message("Greška kod preuzimanja podataka " + name);
    out.focus("Ulazna datoteka");
    return false;
  }
  return true;
}

bool openStagedPayroll(DataStore& store, PayrollReader& reader, Reporter& out) {
  if (Error e = reader.open(store.pathOf(kStagedPayroll))) {
    out.message("Greška. Open TBUPLATE " + e.text);
    return false;
  }
  return true;
}

bool readImportObligor(DataStore& store, std::int16_t firma, TBPOSLOD& pos, Reporter& out) {
  File<TBPOSLOD> file(store);
  file.rec.REDBROJ = firma;
  Error e = file.open();
  // A failed open and a missing obligor are both reported with the same "Greška " and number.
  if (!e) e = file.get("KEYREDBROJ");
  if (e) {
    out.message("Greška " + std::to_string(e.code));
    return false;
  }
  pos = file.rec;
  return true;
}

}  // namespace kdm
