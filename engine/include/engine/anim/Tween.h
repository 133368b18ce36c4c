#pragma once
// What a tween is asked to do. A tween animates one vec3 value that it reads and writes through
// two callbacks, so it knows nothing of the object behind them; `owner` (any id, 0 for none) and
// `property` group tweens for the runner's owner queries and its replace rule (TweenRunner.h).
//
// Kinds, chosen by the fields that are set (first match wins):
//   path   `path` is not empty: moves through every point of the path in order (PathCurve.h);
//          with `path_from_current` the value's own position when the tween begins is put in
//          front of the points, so there is no jump at the start.
//   punch  `punch` is set: a decaying shake from the start value towards start + punch that ends
//          exactly on the start value (ease is not used).
//   value  from / to / by: to and by are read against the value when the tween begins (after its
//          delay). Start = `from` when set, else the current value. End = `to`, else start + `by`,
//          else (from alone) the value as it was when the tween was started: a "from" tween puts
//          the value on `from` at once and animates back to where it was.
//
// Timing: `duration` in seconds, or `speed` when set, which then fixes the duration as the
// distance to travel divided by the speed: units per second along the path for positions and
// scales (the straight distance from start to end, or the curve's length for a path), degrees
// per second for rotations (Euler angles in degrees, not wrapped, so "to 15000" turns 15000
// degrees). `delay` seconds pass before the tween begins. Loop types: none (ends at the end
// value and calls `on_complete` once, after the final value is set), loop (jumps back to the
// start each duration), ping_pong (runs to the end and back to the start every two durations;
// the way back retraces the way out, ease included). Looping tweens never complete.
// `ignore_time_scale` makes the tween run on unscaled frame time.
//
// `axes` says which components the tween writes; the others are read back from `get` on every
// write and left as they are, so "move to x 12.78" leaves y and z to whoever else moves them.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/PathCurve.h"

namespace engine {

using TweenId = std::uint64_t;     // 0 is "no tween"
using TweenOwner = std::uint64_t;  // 0 is "no owner": such tweens never replace each other

enum class TweenProperty { position, scale, rotation, other };
enum class LoopType { none, loop, ping_pong };

struct TweenDesc {
  TweenOwner owner = 0;
  TweenProperty property = TweenProperty::other;
  std::function<glm::vec3()> get;
  std::function<void(glm::vec3)> set;

  std::optional<glm::vec3> from;
  std::optional<glm::vec3> to;
  std::optional<glm::vec3> by;
  std::optional<glm::vec3> punch;
  std::vector<glm::vec3> path;
  PathCurve::Shape path_shape = PathCurve::Shape::smooth;
  bool path_from_current = true;
  glm::bvec3 axes{true, true, true};

  float duration = 1.0f;        // seconds
  std::optional<float> speed;   // units (or degrees) per second; replaces `duration` when set
  float delay = 0.0f;           // seconds
  Ease ease = Ease::linear;
  LoopType loop = LoopType::none;
  bool ignore_time_scale = false;
  std::function<void()> on_complete;
};

}  // namespace engine
