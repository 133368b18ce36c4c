/*
 * Supplies the current time and converts between instants and local calendar fields or text. The
 * source is chosen anew at each call of local_now: an installed clock first, then a configured
 * start, then the system clock. The configured text passes through parse_local and from_local when
 * the setting is read, so it follows the same format and ranges as other parsed times.
 */
#include "game/sharing/LocalClock.h"

#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/FieldOverrides.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game {
namespace {

// A local time "YYYY-MM-DD HH:MM:SS" as a configured value; empty when none is configured.
struct ClockStart {
  std::optional<WallTime> at;
};

}  // namespace
}  // namespace game

template <>
struct engine::FieldTraits<game::ClockStart> {
  static std::string kind() { return "local time"; }
  static bool read(const Json& j, game::ClockStart& v, LoadContext&, std::string& err) {
    // A value that is not a string takes the same error path as a string that does not parse.
    const auto local = j.is_string() ? game::parse_local(j.get<std::string>()) : std::nullopt;
    if (!local) {
      err = "expected a local time \"YYYY-MM-DD HH:MM:SS\"";
      return false;
    }
    v.at = game::from_local(*local);
    return true;
  }
};

namespace game {
namespace {

// Held per runtime, so a clock set in one does not affect another. An empty function means none is
// installed.
WallClock& test_clock() {
  static engine::PerRuntime<WallClock> clock;
  return *clock;
}

// Where the wall clock starts, from --config {"clock": {"start": ...}}; a bad value is logged once
// per document and the system clock is used. Process-wide: only the claimed name; the value is read
// per runtime.
const engine::Setting<ClockStart> configured_start{
    "clock", "start", ClockStart{},
    engine::BadValueLine{engine::log::Level::error,
                         "Config: clock.start must be a local time \"YYYY-MM-DD HH:MM:SS\"; the system clock is used"}};

}  // namespace

WallTime local_now() {
  if (test_clock()) return test_clock()();
  if (const auto& start = configured_start.get().at) {
    // A start of 14:07:09 reads 14:08:39 once the unscaled time has reached 90 seconds. The cast
    // turns fractional seconds into the system clock's own ticks.
    const auto run = std::chrono::duration<double>(engine::Time::unscaled_time());
    return *start + std::chrono::duration_cast<std::chrono::system_clock::duration>(run);
  }
  return std::chrono::system_clock::now();
}

void set_wall_clock(WallClock clock) { test_clock() = std::move(clock); }

LocalDateTime to_local(WallTime t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  // The C structure counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

WallTime from_local(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A negative value makes mktime work out for itself whether daylight saving applies; 0 would
  // claim standard time even in summer.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string format_local(WallTime t) {
  const LocalDateTime l = to_local(t);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", l.year, l.month, l.day, l.hour, l.minute, l.second);
}

std::optional<LocalDateTime> parse_local(std::string_view text) {
  LocalDateTime l;
  char tail = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  // The final %c catches trailing text: a complete time gives 6 conversions, one followed by "x"
  // gives 7, and one without seconds gives 5, so only 6 is accepted.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &l.year, &l.month, &l.day, &l.hour, &l.minute, &l.second,
                  &tail) != 6)
    return std::nullopt;
  // Second 60 is let through for leap seconds; mktime carries it over, so 14:07:60 becomes
  // 14:08:00.
  const bool ok = l.year >= 1970 && l.year <= 9999 && l.month >= 1 && l.month <= 12 && l.day >= 1 && l.day <= 31 &&
                  l.hour >= 0 && l.hour <= 23 && l.minute >= 0 && l.minute <= 59 && l.second >= 0 && l.second <= 60;
  if (!ok) return std::nullopt;
  return l;
}

}  // namespace game
