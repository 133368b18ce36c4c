#pragma once
// Tweens of scene objects: moves, scales, rotations and punches of an object's transform, and
// moves along paths. Every tween belongs to its object (owner = the object's id): a new move of
// an object replaces its running move (a path move counts as a move), a scale its scale, a
// rotation its rotation (TweenRunner.h). Tweens of a destroyed object are dropped before the next
// update and never complete; tweens of an inactive object wait, unadvanced, until it is shown.
// Tweens advance in the frame's animate phase. One started earlier in a frame (in update, a
// routine, a contact) began at that frame's time, so it is not advanced in that frame: a 1 s tween
// started in frame k ends in frame k + 60 at 60 frames a second.
//
// Units. Positions are world units (world space) or the parent's units (`is_local`); rotations
// are Euler angles in degrees, written unwrapped, so "rotate to z 15000" turns 15000 degrees and
// "rotate by z -360" turns once clockwise; scales are the local scale (`is_local` has no effect).
// A `speed` replaces the duration: the distance to travel divided by the speed, so units per
// second for moves (along the curve for paths) and scales, degrees per second for rotations.
//
// Kinds of target: `*_to` animates to the value; `*_from` puts the object on the value at once
// and animates back to where it was; `move_by` moves by an offset along the object's own axes
// (rotated with it, as it is turned when the tween is started), `move_add` by an offset along the
// world's axes (the parent's with `is_local`); `rotate_by` adds degrees; `scale_by` multiplies the
// scale the object has when the tween is started. Other offsets are added to the value the object
// has when the tween begins, after its delay.
// Only the components in `axes` are written; "move to world x 12.78" leaves y and z to others.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenRunner.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;
class Path;

// Every member has a default, so designated initializers name only what differs:
// `tween::move_to(o, target, {.duration = 0.5f, .ease = Ease::out_back})`.
struct TweenOptions {
  float duration = 1.0f;           // seconds
  std::optional<float> speed{};    // replaces duration when set (units above)
  float delay = 0.0f;              // seconds before the tween begins
  Ease ease = Ease::linear;
  LoopType loop = LoopType::none;  // looping tweens never complete
  bool is_local = false;           // animate local values instead of world values
  bool ignore_time_scale = false;  // run on real time (menus while the game is paused)
  glm::bvec3 axes{true, true, true};
  // Called once after the final value is set; never for a looping, stopped or replaced tween, nor
  // once the object is gone.
  std::function<void()> on_complete{};
  // Also on completion: the operation or routine of this name is sent (send_message) with
  // `on_complete_arg` to `on_complete_target`, or to the tweened object when that is empty.
  std::string on_complete_message{};
  Ref<SceneObject> on_complete_target{};
  Value on_complete_arg{};
  // Path moves: start with a leg from where the object stands to the path's first point.
  bool path_from_current = true;
};

namespace tween {

// The curve of a data name ("easeOutBounce"); linear, with an error line, for an unknown name.
Ease ease_named(std::string_view name);
// The loop type of a data name: "none", "loop", "pingPong" (or "ping_pong"); none, with an error
// line, for an unknown name.
LoopType loop_named(std::string_view name);

TweenId move_to(SceneObject& object, glm::vec3 target, const TweenOptions& options = {});
TweenId move_from(SceneObject& object, glm::vec3 from, const TweenOptions& options = {});
TweenId move_by(SceneObject& object, glm::vec3 amount, const TweenOptions& options = {});
TweenId move_add(SceneObject& object, glm::vec3 amount, const TweenOptions& options = {});
// Moves through the points of the Path on the scene object named `path_name`, in world space
// (with `is_local` the points are taken into the parent's space when the tween starts, so the
// route then moves with the parent). An unknown name logs an error and gives 0.
TweenId move_along_path(SceneObject& object, std::string_view path_name, const TweenOptions& options = {});
TweenId move_along_path(SceneObject& object, const Path& path, const TweenOptions& options = {});
// Through explicit points: world positions, or the parent's local positions with `is_local`.
TweenId move_along_points(SceneObject& object, std::vector<glm::vec3> points, const TweenOptions& options = {},
                          PathCurve::Shape shape = PathCurve::Shape::smooth);

TweenId scale_to(SceneObject& object, glm::vec3 target, const TweenOptions& options = {});
TweenId scale_from(SceneObject& object, glm::vec3 from, const TweenOptions& options = {});
TweenId scale_by(SceneObject& object, glm::vec3 factor, const TweenOptions& options = {});

TweenId rotate_to(SceneObject& object, glm::vec3 degrees, const TweenOptions& options = {});
TweenId rotate_from(SceneObject& object, glm::vec3 degrees, const TweenOptions& options = {});
TweenId rotate_by(SceneObject& object, glm::vec3 degrees, const TweenOptions& options = {});

// Shakes the local scale towards scale + amount and settles exactly where it was, over
// `duration` seconds (again and again with a loop).
TweenId punch_scale(SceneObject& object, glm::vec3 amount, float duration, LoopType loop = LoopType::none);

// Stops the object's tweens (and its descendants' when asked); values stay where they are and no
// completion runs.
void stop(SceneObject& object, bool include_children = false);
void stop(TweenId id);
// Freezes and thaws the object's tweens, delays included; tweens started later are not paused.
void pause(SceneObject& object, bool include_children = false);
void resume(SceneObject& object, bool include_children = false);
// True while the object has a tween that has not ended or been stopped (paused, held and still
// delayed tweens count).
bool is_tweening(const SceneObject& object);

// Engine side: drops tweens of destroyed objects, holds those of inactive ones and advances the
// rest by this frame's time (the animate hook).
void update();
// Stops every tween of every object.
void clear_all();
// The runner behind these functions (tests and tools).
TweenRunner& runner();

}  // namespace tween

// Ease curves and loop types as scene fields: "easeOutBack", "pingPong".
template <>
struct FieldTraits<Ease> {
  static std::string kind() { return "ease curve"; }
  static bool read(const Json& j, Ease& v, LoadContext&, std::string& err);
  static void copy(const Ease& a, Ease& b, const CopyContext&) { b = a; }
};
template <>
struct FieldTraits<LoopType> {
  static std::string kind() { return "loop type"; }
  static bool read(const Json& j, LoopType& v, LoadContext&, std::string& err);
  static void copy(const LoopType& a, LoopType& b, const CopyContext&) { b = a; }
};

}  // namespace engine
