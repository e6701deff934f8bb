/*
 * Decides at each named step whether the environment asks for a fault. settings() splits KDM_FAULT
 * at its first colon into a point and an optional action. faultPoint() first appends the step to
 * the trace file, then, only for the matching point, fails, pauses or ends the process.
 */
#include "platform/fault.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace kdm {
namespace {

// any is true when a fault point or a trace file is set; a pause file alone leaves it false.
struct FaultSettings {
  bool any = false;
  std::string point, action, trace, pauseFile;
};

// Not cached: a window test pauses one run of its own process. A run
// passes few points, so reading them each time costs nothing.
FaultSettings settings() {
  FaultSettings f;
  const char* fault = std::getenv("KDM_FAULT");
  const char* trace = std::getenv("KDM_FAULT_TRACE");
  const char* pause = std::getenv("KDM_FAULT_PAUSE");
  if (fault && *fault) {
    std::string v = fault;
    auto colon = v.find(':');
    f.point = v.substr(0, colon);
    // KDM_FAULT=form.rows gives an empty action, which, like any unknown action, ends the process
    // below.
    f.action = colon == std::string::npos ? "" : v.substr(colon + 1);
  }
  if (trace) f.trace = trace;
  if (pause) f.pauseFile = pause;
  f.any = !f.point.empty() || !f.trace.empty();
  return f;
}

}  // namespace

Error faultPoint(const char* name) {
  const FaultSettings s = settings();
  if (!s.any) return ok();
  if (!s.trace.empty()) {
    if (std::FILE* f = std::fopen(s.trace.c_str(), "a")) {
      std::fprintf(f, "%s\n", name);
      std::fclose(f);
    }
  }
  if (s.point != name) return ok();
  if (s.action == "nospace")
    return makeError(ErrorCode::WriteError, systemErrorText(ENOSPC) + " (" + name + ")");
  if (s.action == "pause") {
    // The loop checks 600 times at 100 ms each, so the wait ends after 60 s or as soon as the
    // pause file is gone; with no KDM_FAULT_PAUSE it returns at once.
    for (int i = 0; i < 600 && !s.pauseFile.empty() && ::access(s.pauseFile.c_str(), F_OK) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ok();
  }
  ::_exit(kFaultExit);
}

}  // namespace kdm
