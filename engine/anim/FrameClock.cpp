#include "FrameClock.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldAccess.h"

namespace engine::anim_detail {
namespace {

constinit PerRuntime<bool> animated_value{false};

bool& animated() {
  return *animated_value;
}

}  // namespace

void mark_animated() {
  if (WorldAccess::in_frame(World::get())) animated() = true;  // a step run by hand between frames is no phase
}
void mark_frame_ended() { animated() = false; }

bool before_animate_this_frame() { return WorldAccess::in_frame(World::get()) && !animated(); }

float frame_delta(bool ignore_time_scale) {
  if (ignore_time_scale) return Time::unscaled_delta_time();
  // Inside a fixed step delta_time() is the fixed step; the animate phase uses the frame's.
  return Time::in_fixed_step() ? Time::unscaled_delta_time() * Time::time_scale() : Time::delta_time();
}

}  // namespace engine::anim_detail
