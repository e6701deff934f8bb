// The program's one clock. KDM_TODAY=YYYY-MM-DD fixes "today", so scripted
// runs and tests are reproducible; otherwise it is the local date.
#pragma once

#include <cstdint>
#include <string>

#include "platform/date.h"

namespace kdm {

Date today();
// The local time of day in seconds since midnight.
std::int32_t timeOfDay();
// False, with a message, when KDM_TODAY is set but is not a valid date.
bool checkTodayOverride(std::string& message);

}  // namespace kdm
