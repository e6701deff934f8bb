/*
 * Supplies the program's date and time of day from the local clock, where a valid KDM_TODAY
 * replaces the date. An invalid KDM_TODAY makes today() fall back to the clock; checkTodayOverride
 * lets a caller report it instead.
 */
#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace kdm {

static std::optional<Date> overrideDate() {
  const char* env = std::getenv("KDM_TODAY");
  if (!env || !*env) return std::nullopt;
  return Date::parseIso(env);
}

Date today() {
  if (auto d = overrideDate()) return *d;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from zero, so both are shifted.
  return *Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::int32_t timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

bool checkTodayOverride(std::string& message) {
  const char* env = std::getenv("KDM_TODAY");
  if (!env || !*env || Date::parseIso(env)) return true;
  message = std::string("KDM_TODAY mora biti datum oblika GGGG-MM-DD, a ne \"") + env + "\"";
  return false;
}

}  // namespace kdm
