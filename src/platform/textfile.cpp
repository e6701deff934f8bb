/*
 * TextFile reads lines through its own 64 KiB buffer, cutting each line at kMaxLine bytes and
 * dropping a final carriage return. It writes lines as CP1250 ending in CRLF. fill() refills the
 * buffer for readLine(), and each open call closes the previous file first. cutFixed() and
 * joinFixed() turn a line of fixed-width fields into UTF-8 values and back.
 */
#include "platform/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp1250.h"
#include "platform/text.h"

namespace kdm {
namespace {

Error openError(const std::string& path) {
  // errno is read first, before anything can change it.
  int e = errno;
  ErrorCode code = e == ENOENT ? ErrorCode::FileNotFound : e == EACCES ? ErrorCode::AccessDenied : ErrorCode::ReadError;
  return makeError(code, systemErrorText(e) + ": " + path);
}

}  // namespace

TextFile::~TextFile() { close(); }

Error TextFile::openRead(const std::string& path, bool create) {
  close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "rb");
  // A missing file is created empty in append mode, which leaves intact a file that appeared
  // meanwhile, and is then opened again.
  if (!file_ && errno == ENOENT && create) {
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) std::fclose(f);
    file_ = std::fopen(path.c_str(), "rb");
  }
  if (!file_) return openError(path);
  buf_.resize(1 << 16);
  pos_ = end_ = 0;
  eof_ = false;
  error_ = ok();
  return ok();
}

Error TextFile::openAppend(const std::string& path) {
  close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) return openError(path);
  return ok();
}

Error TextFile::openEmpty(const std::string& path) {
  close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return openError(path);
  return ok();
}

Error TextFile::close() {
  if (!file_) return ok();
  // A stream error flag or a failing fclose gives WriteError; file_ is cleared either way.
  bool failed = std::ferror(file_) != 0;
  failed |= std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed) return makeError(ErrorCode::WriteError, std::string(errorText(ErrorCode::WriteError)) + ": " + path_);
  return ok();
}

bool TextFile::fill() {
  // eof_ stays set until the next openRead.
  if (eof_) return false;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  std::size_t n = std::fread(buf_.data() + end_, 1, buf_.size() - end_, file_);
  if (n == 0) {
    // A read error is kept in error_ and otherwise looks like the end of the file.
    if (std::ferror(file_)) error_ = makeError(ErrorCode::ReadError, systemErrorText(errno) + ": " + path_);
    eof_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool TextFile::readLine(std::string& bytes) {
  bytes.clear();
  lastCut_ = false;
  if (!file_) return false;
  bool any = false;
  for (;;) {
    const char* start = buf_.data() + pos_;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
    std::size_t take = nl ? static_cast<std::size_t>(nl - start) : end_ - pos_;
    if (take > 0) any = true;
    // room never underflows. Once the line holds kMaxLine bytes, the rest up to the newline is
    // read and dropped, and lastCut_ is set.
    std::size_t room = kMaxLine - std::min(bytes.size(), kMaxLine);
    if (take > room) lastCut_ = true;
    bytes.append(start, std::min(take, room));
    if (nl) {
      pos_ += take + 1;
      break;
    }
    pos_ = end_;
    if (!fill()) {
      // At the end of the file only a nonempty fragment counts as a line, while an empty line in
      // the middle still returns true. For example, "ab\r\ncd" gives ab, then cd, then false, and
      // a file ending in a newline gives no extra empty line.
      if (!any) return false;
      break;
    }
  }
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  return true;
}

Error TextFile::appendRaw(std::string_view bytes) {
  if (!file_) return makeError(ErrorCode::FileNotOpen);
  // Every line ends with CRLF.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fwrite("\r\n", 1, 2, file_) != 2)
    return makeError(ErrorCode::WriteError, systemErrorText(errno) + ": " + path_);
  return ok();
}

Error TextFile::appendLine(std::string_view utf8) {
  std::string raw;
  // Nothing is written when a character has no CP1250 form.
  if (!utf8ToCp1250(utf8, raw)) return makeError(ErrorCode::NotEncodable);
  return appendRaw(raw);
}

std::vector<std::string> cutFixed(std::string_view raw, const std::vector<std::size_t>& widths) {
  std::vector<std::string> out;
  out.reserve(widths.size());
  std::size_t pos = 0;
  for (std::size_t w : widths) {
    // Fields are consecutive slices; for example, widths {3, 5} over abcde give abc, and de padded
    // with three spaces. Past the end a field is all spaces, and bytes past the last width are
    // ignored.
    std::string_view piece = pos < raw.size() ? raw.substr(pos, w) : std::string_view{};
    std::string value = cp1250ToUtf8(piece);
    if (piece.size() < w) value.append(w - piece.size(), ' ');
    out.push_back(std::move(value));
    pos += w;
  }
  return out;
}

bool joinFixed(const std::vector<std::string>& values, const std::vector<std::size_t>& widths, std::string& raw) {
  raw.clear();
  std::string piece;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    std::string_view v = i < values.size() ? std::string_view(values[i]) : std::string_view{};
    if (!utf8ToCp1250(leftChars(v, widths[i]), piece)) return false;
    raw += piece;
    // Each field is cut by leftChars and padded with spaces to its width in CP1250 bytes; missing
    // values become blank fields.
    if (piece.size() < widths[i]) raw.append(widths[i] - piece.size(), ' ');
  }
  return true;
}

}  // namespace kdm
