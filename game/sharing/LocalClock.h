#pragma once
// The device's local wall clock, as the date-stamped parts of the game read it (first-launch date,
// picture names). Runs that must repeat exactly fix its start in --config:
//   {"clock": {"start": "2024-03-05 14:07:09"}}   local time; the clock then runs with real time.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using WallTime = std::chrono::system_clock::time_point;
using WallClock = std::function<WallTime()>;

// Now, by the clock in force: a test's, else the configured start plus the run's real time, else the system clock.
WallTime local_now();
// Replaces the clock (tests); an empty function restores the default.
void set_wall_clock(WallClock clock);

// Calendar fields of a time in the local time zone.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
LocalDateTime to_local(WallTime t);
// The instant of a local date and time.
WallTime from_local(const LocalDateTime& local);
// "YYYY-MM-DD HH:MM:SS", and back (nullopt for anything else).
std::string format_local(WallTime t);
std::optional<LocalDateTime> parse_local(std::string_view text);

}  // namespace game
