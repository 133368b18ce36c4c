/*
 * Keeps one clock per runtime, which advance() moves forward and the getters read until its next
 * call. Scaled and unscaled time add up side by side from the same clamped step. While the
 * fixed-step flag is set, delta_time() answers with the fixed step instead of the stored frame
 * step.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Clock {
  double time = 0, unscaled_time = 0;
  float dt = 0, unscaled_dt = 0, scale = 1;
  std::uint64_t frames = 0;
  bool fixed = false;
};

constinit PerRuntime<Clock> clock_value;

Clock& clock() {
  return *clock_value;
}

}  // namespace

float Time::delta_time() { return clock().fixed ? fixed_delta_time() : clock().dt; }
float Time::unscaled_delta_time() { return clock().unscaled_dt; }
double Time::time() { return clock().time; }
double Time::unscaled_time() { return clock().unscaled_time; }
float Time::time_scale() { return clock().scale; }
// A negative scale becomes 0, so scaled time can stop but not run backwards; the new value counts
// from the next advance().
void Time::set_time_scale(float scale) { clock().scale = std::max(0.f, scale); }
std::uint64_t Time::frame_count() { return clock().frames; }
bool Time::in_fixed_step() { return clock().fixed; }

void Time::advance(double unscaled_dt) {
  Clock& c = clock();
  unscaled_dt = std::clamp(unscaled_dt, 0.0, 1.0);  // a stalled frame must not teleport the game
  c.unscaled_dt = static_cast<float>(unscaled_dt);
  c.dt = static_cast<float>(unscaled_dt * c.scale);
  c.unscaled_time += unscaled_dt;
  c.time += unscaled_dt * c.scale;
  ++c.frames;
  log::set_game_time(c.unscaled_time);  // the log's stamps and repeat counts follow the game
}

void Time::set_in_fixed_step(bool on) { clock().fixed = on; }
void Time::reset() {
  clock() = Clock{};
  log::set_game_time(0);
}

}  // namespace engine
