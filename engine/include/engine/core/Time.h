#pragma once
// Frame time. The clock is injected: the engine calls advance() once a frame with the real
// elapsed seconds (headless runs and tests pass a fixed 1/60 s).

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of game time since the previous frame (scaled); the fixed step inside fixed updates.
  static float delta_time();
  static float unscaled_delta_time();
  // Game time (scaled) and real time (unscaled) since the engine started, in seconds.
  static double time();
  static double unscaled_time();
  static float time_scale();
  // Negative scales are clamped to 0.
  static void set_time_scale(float scale);
  static std::uint64_t frame_count();
  static constexpr float fixed_delta_time() { return 0.02f; }
  static bool in_fixed_step();

  // Engine side: start a frame that lasted `unscaled_dt` seconds.
  static void advance(double unscaled_dt);
  static void set_in_fixed_step(bool on);
  static void reset();
};

}  // namespace engine
