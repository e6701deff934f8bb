/*
 * Chooses where a submission file is written. It scans the mount points for the first one under
 * /media/ or /run/media/ and falls back to the home directory.
 */
#include "platform/removable.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kdm {

namespace {

// /proc/mounts writes a blank in a path as \040 (and so on, in octal).
std::string unescapeMountPath(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded, so usb\040disk becomes "usb
    // disk"; any other backslash is kept as it is.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>(std::stoi(std::string(digits), nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::string joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string mediumDestination(std::string_view mounts, const std::string& home, const std::string& fileName) {
  std::istringstream lines{std::string(mounts)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point;
    // The mount point is the second field; lines with fewer fields are skipped.
    if (!(fields >> device >> point)) continue;
    const std::string path = unescapeMountPath(point);
    // rfind at position 0 is a prefix test, and the first matching line in mount order wins.
    if (path.rfind("/media/", 0) == 0 || path.rfind("/run/media/", 0) == 0) return joined(path, fileName);
  }
  // With an empty home the result is the bare file name.
  return joined(home, fileName);
}

std::string defaultMediumDestination(const std::string& fileName) {
  std::ifstream in("/proc/mounts");
  std::stringstream text;
  // An unreadable /proc/mounts yields empty text, so the home directory is chosen.
  text << in.rdbuf();
  const char* home = std::getenv("HOME");
  return mediumDestination(text.str(), home ? home : "", fileName);
}

}  // namespace kdm
