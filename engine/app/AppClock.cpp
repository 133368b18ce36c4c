/*
 * Gives time in seconds, either from the steady clock, which changes to the system's date do not
 * move, or from a fake one that jumps ahead without waiting.
 */
#include "engine/app/AppClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

double SteadyClock::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleep_until(double t) {
  const auto until = std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(t)));
  std::this_thread::sleep_until(until);
}

void FakeClock::sleep_until(double t) {
  ++sleeps_;
  // A time already past changes nothing: at 5.0, sleeping until 3.0 leaves 5.0.
  now_ = std::max(now_, t);
}

void FakeClock::advance(double seconds) { now_ += std::max(0.0, seconds); }

}  // namespace engine
