/*
 * Refuses any path that is not a regular file, with a message that names what the path is instead.
 */
#include "platform/regular_file.h"

#include <sys/stat.h>

#include <cerrno>

namespace kdm {

Error requireRegularFile(const std::string& path) {
  struct stat st {};
  // stat never opens the file, so it cannot block on a FIFO.
  if (::stat(path.c_str(), &st) != 0) {
    // Any other stat failure, such as a missing path, is reported as FileNotFound.
    if (errno == EACCES) return makeError(ErrorCode::AccessDenied, path + ": " + systemErrorText(errno));
    return makeError(ErrorCode::FileNotFound, std::string(errorText(ErrorCode::FileNotFound)) + ": " + path);
  }
  // stat follows symbolic links, so a link to a regular file passes.
  if (S_ISREG(st.st_mode)) return ok();
  const char* what = S_ISDIR(st.st_mode)                          ? "mapa"
                     : S_ISFIFO(st.st_mode)                       ? "imenovana cijev (FIFO)"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "uređaj"
                     : S_ISSOCK(st.st_mode)                       ? "utičnica (socket)"
                                                                  : "posebna datoteka";
  return makeError(ErrorCode::FileNotFound, path + " je " + what + ", a ne obična datoteka");
}

}  // namespace kdm
