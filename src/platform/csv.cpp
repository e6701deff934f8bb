/*
 * Reads and writes comma-separated records. CsvReader walks a text view one record at a time,
 * tracking its position and line, and stops for good at the first malformed record. checkCsvText
 * screens a whole text for NUL bytes and broken UTF-8. csvField and csvLine build records with
 * quoting the reader reads back.
 */
#include "platform/csv.h"

#include "platform/text.h"

namespace kdm {

std::string linePrefix(std::size_t line) { return "redak " + std::to_string(line) + ": "; }

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  // Once error_ is set every later call returns false. A text ending in a line end yields no empty
  // last record.
  if (error_ || pos_ >= text_.size()) return false;
  // A quoted field can span lines (line_ moves at each newline inside it), so the start line is
  // kept for the messages.
  recordLine_ = line_;
  std::string field;
  bool quoted = false;      // inside a quoted field
  bool wasQuoted = false;   // the current field was quoted (and closed)
  for (;;) {
    if (pos_ >= text_.size()) {
      if (quoted) {
        error_ = makeError(ErrorCode::InvalidInput,
                           linePrefix(recordLine_) + "polje u navodnicima nije zatvoreno");
        return false;
      }
      fields.push_back(std::move(field));
      return true;
    }
    char c = text_[pos_++];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside quotes is one literal quote. Example: "b ""c""" reads as b "c".
        if (pos_ < text_.size() && text_[pos_] == '"') {
          field += '"';
          ++pos_;
        } else {
          quoted = false;
          wasQuoted = true;
        }
      } else {
        if (c == '\n') ++line_;
        field += c;
      }
      continue;
    }
    if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and a lone CR or LF also ends the record.
      if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      ++line_;
      fields.push_back(std::move(field));
      return true;
    } else if (c == '"') {
      // A quote may only open an empty field that has not already been quoted.
      if (!field.empty() || wasQuoted) {
        error_ = makeError(ErrorCode::InvalidInput,
                           linePrefix(line_) + "navodnik unutar polja koje nije u navodnicima");
        return false;
      }
      quoted = true;
    } else {
      // After the closing quote only a comma or a line end may follow.
      if (wasQuoted) {
        error_ = makeError(ErrorCode::InvalidInput,
                           linePrefix(line_) + "tekst iza navodnika koji zatvara polje");
        return false;
      }
      field += c;
    }
  }
}

Error checkCsvText(std::string_view text) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  // Running i up to text.size() also checks a last line that has no newline.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      std::string_view l = text.substr(lineStart, i - lineStart);
      if (l.find('\0') != std::string_view::npos || !isValidUtf8(l))
        return makeError(ErrorCode::InvalidInput,
                         linePrefix(line) + "tekst nije u kodiranju UTF-8 (je li to datoteka CSV?)");
      ++line;
      lineStart = i + 1;
    }
  }
  return ok();
}

std::string csvField(std::string_view v) {
  // Blanks at either end force quotes so a reader that trims still keeps them. Example: say "hi"
  // becomes "say ""hi""".
  bool quote = v.find_first_of(",\"\r\n") != std::string_view::npos ||
               (!v.empty() && (v.front() == ' ' || v.back() == ' '));
  if (!quote) return std::string(v);
  std::string out = "\"";
  for (char c : v) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += csvField(fields[i]);
  }
  // An empty vector still gives a line, just CR LF.
  out += "\r\n";
  return out;
}

}  // namespace kdm
