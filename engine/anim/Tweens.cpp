/*
 * Tweens an object's position, scale or rotation through one shared TweenRunner. The public calls
 * fill in an endpoint, offset, punch or path, and start adds the options and the accessors that
 * reach the object. The object's id is the owner key, so stop, pause and resume act on the tweens
 * of a whole object or tree. Once a frame, update drops the tweens of gone objects, holds those of
 * hidden ones and then advances the runner.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "FrameClock.h"
#include "engine/anim/Path.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace tween {
namespace {

// An object with tweens, watched each frame: gone objects lose their tweens, hidden ones hold them.
struct Tracked {
  Ref<SceneObject> object;
  bool held = false;
};

// The runner and tracked use the same key, the object's id, so an entry here is enough to stop or
// hold that object's tweens in the runner.
struct State {
  TweenRunner runner;
  std::unordered_map<TweenOwner, Tracked> tracked;
  std::vector<TweenOwner> owners;  // reused each frame: the owners with live tweens
};

// Objects are destroyed before the runtime drops it, so their last stops still find it.
constinit PerRuntime<State> state_value;

State& state() {
  return *state_value;
}

enum class Channel { position, scale, rotation };

TweenProperty property_of(Channel c) {
  switch (c) {
    case Channel::position: return TweenProperty::position;
    case Channel::scale: return TweenProperty::scale;
    case Channel::rotation: return TweenProperty::rotation;
  }
  return TweenProperty::other;
}

// Reads and writes resolve the object each time; once it is gone they do nothing (the tween is
// dropped before the next update).
std::function<glm::vec3()> getter(Ref<SceneObject> ref, Channel c, bool local) {
  return [ref, c, local]() -> glm::vec3 {
    const SceneObject* o = ref.get();
    if (!o) return glm::vec3(0.0f);
    const Transform& t = o->transform();
    switch (c) {
      case Channel::position: return local ? t.local_position() : t.position();
      // Scale ignores local: the getter and the setter both use the local scale, so the scale
      // calls below pass true.
      case Channel::scale: return t.local_scale();
      case Channel::rotation: return local ? t.local_euler_angles() : t.euler_angles();
    }
    return glm::vec3(0.0f);
  };
}

std::function<void(glm::vec3)> setter(Ref<SceneObject> ref, Channel c, bool local) {
  return [ref, c, local](glm::vec3 v) {
    SceneObject* o = ref.get();
    if (!o) return;
    Transform& t = o->transform();
    switch (c) {
      case Channel::position: local ? t.set_local_position(v) : t.set_position(v); break;
      case Channel::scale: t.set_local_scale(v); break;
      case Channel::rotation: local ? t.set_local_euler_angles(v) : t.set_euler_angles(v); break;
    }
  };
}

// Copies what it needs out of the options, since the tween can outlive them. With neither a
// callback nor a message it returns an empty function.
std::function<void()> completion(SceneObject& object, const TweenOptions& o) {
  if (!o.on_complete && o.on_complete_message.empty()) return {};
  return [self = Ref<SceneObject>(&object), fn = o.on_complete, message = o.on_complete_message,
          target = o.on_complete_target, arg = o.on_complete_arg] {
    // Once the tweened object is gone or being destroyed nothing is run, even when the message has
    // another object as its target.
    if (!self || self->is_destroying()) return;
    if (fn) fn();
    if (message.empty()) return;
    // The handle tells a target that was not set from one that has gone: the first falls back to
    // the tweened object, the second gives null and the warning. The object is looked up again
    // here because the callback above may have destroyed it.
    SceneObject* to = target.handle() ? target.get() : self.get();
    if (!to) {
      log::warningf("Tween completion message {} not sent: its target object is gone", message);
      return;
    }
    to->send_message(message, arg);
  };
}

// The common end of the calls below: d arrives with its endpoints, punch or path, and the rest is
// filled in here. An id of 0 means that nothing was started, and then nothing is tracked.
TweenId start(SceneObject& object, Channel channel, bool local, TweenDesc d, const TweenOptions& o) {
  const Ref<SceneObject> ref(&object);
  d.owner = object.id();
  d.property = property_of(channel);
  d.get = getter(ref, channel, local);
  d.set = setter(ref, channel, local);
  d.duration = o.duration;
  d.speed = o.speed;
  d.delay = o.delay;
  d.ease = o.ease;
  d.loop = o.loop;
  d.ignore_time_scale = o.ignore_time_scale;
  d.axes = o.axes;
  d.on_complete = completion(object, o);
  // Started during this frame, before its animate phase: this frame's time is not its own.
  if (anim_detail::before_animate_this_frame()) d.delay += anim_detail::frame_delta(o.ignore_time_scale);
  State& s = state();
  const TweenId id = s.runner.start(std::move(d));
  // An existing entry is kept, because its held flag mirrors the runner. Reset to false, it would
  // hide a due release: an object held while hidden and shown again before the next update would
  // stay held.
  if (id != 0) s.tracked.try_emplace(object.id(), Tracked{ref, false});
  return id;
}

// The callers here each give exactly one of from, to and by, and leave the other two empty.
TweenId value_tween(SceneObject& object, Channel channel, bool local, const TweenOptions& o,
                    std::optional<glm::vec3> from, std::optional<glm::vec3> to, std::optional<glm::vec3> by) {
  TweenDesc d;
  d.from = from;
  d.to = to;
  d.by = by;
  return start(object, channel, local, std::move(d), o);
}

// Visits the object before its children. The children are walked while f runs, so f must not
// change the hierarchy.
template <class F> void for_tree(SceneObject& object, bool include_children, F&& f) {
  f(object);
  if (!include_children) return;
  for (SceneObject* c : object.transform().children()) for_tree(*c, true, f);
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Ignores case. An unknown name gives nullopt so that the caller decides: loop_named falls back to
// none, the field reader rejects it.
std::optional<LoopType> loop_from_name(std::string_view name) {
  if (same_name(name, "none")) return LoopType::none;
  if (same_name(name, "loop")) return LoopType::loop;
  if (same_name(name, "pingPong") || same_name(name, "ping_pong")) return LoopType::ping_pong;
  return std::nullopt;
}

}  // namespace

// An unknown name is logged and still gives a usable curve, so the caller's tween can start.
Ease ease_named(std::string_view name) {
  if (const auto e = ease_from_name(name)) return *e;
  log::errorf("Unknown ease curve \"{}\"; using linear", name);
  return Ease::linear;
}

LoopType loop_named(std::string_view name) {
  if (const auto l = loop_from_name(name)) return *l;
  log::errorf("Unknown loop type \"{}\" (none, loop or pingPong); using none", name);
  return LoopType::none;
}

TweenId move_to(SceneObject& object, glm::vec3 target, const TweenOptions& o) {
  return value_tween(object, Channel::position, o.is_local, o, std::nullopt, target, std::nullopt);
}

TweenId move_from(SceneObject& object, glm::vec3 from, const TweenOptions& o) {
  return value_tween(object, Channel::position, o.is_local, o, from, std::nullopt, std::nullopt);
}

// The amount runs along the object's own axes as they stand at the call: turned 90 degrees about
// z, (1, 0, 0) becomes an offset of (0, 1, 0). Turning the object later does not bend the move.
TweenId move_by(SceneObject& object, glm::vec3 amount, const TweenOptions& o) {
  const Transform& t = object.transform();
  const glm::vec3 offset = (o.is_local ? t.local_rotation() : t.rotation()) * amount;
  return value_tween(object, Channel::position, o.is_local, o, std::nullopt, std::nullopt, offset);
}

// Unlike move_by, the amount is not rotated: it runs along the parent's axes when local, else the
// world's.
TweenId move_add(SceneObject& object, glm::vec3 amount, const TweenOptions& o) {
  return value_tween(object, Channel::position, o.is_local, o, std::nullopt, std::nullopt, amount);
}

TweenId move_along_points(SceneObject& object, std::vector<glm::vec3> points, const TweenOptions& o,
                          PathCurve::Shape shape) {
  if (points.empty()) {
    log::errorf("Path tween of {}: the path has no points; not started", object.describe());
    return 0;
  }
  TweenDesc d;
  d.path = std::move(points);
  d.path_shape = shape;
  d.path_from_current = o.path_from_current;
  return start(object, Channel::position, o.is_local, std::move(d), o);
}

// The points are copied at the call, so later changes to the path do not reach a running tween.
TweenId move_along_path(SceneObject& object, const Path& path, const TweenOptions& o) {
  std::vector<glm::vec3> points = path.world_points();
  if (points.empty()) {
    log::errorf("Path tween of {}: path \"{}\" has no points and no children; not started", object.describe(),
                path.object().name());
    return 0;
  }
  // A local tween writes local positions, so the world points are converted once, here. If the
  // parent moves afterwards, the route moves with it. Without a parent the two spaces are the
  // same.
  if (o.is_local) {
    if (const SceneObject* parent = object.parent()) {
      for (glm::vec3& p : points) p = parent->transform().inverse_transform_point(p);
    }
  }
  return move_along_points(object, std::move(points), o,
                           path.smooth ? PathCurve::Shape::smooth : PathCurve::Shape::linear);
}

TweenId move_along_path(SceneObject& object, std::string_view path_name, const TweenOptions& o) {
  const Path* path = Path::find(path_name);
  if (!path) {
    log::errorf("Path tween of {} not started", object.describe());
    return 0;
  }
  return move_along_path(object, *path, o);
}

TweenId scale_to(SceneObject& object, glm::vec3 target, const TweenOptions& o) {
  return value_tween(object, Channel::scale, true, o, std::nullopt, target, std::nullopt);
}

TweenId scale_from(SceneObject& object, glm::vec3 from, const TweenOptions& o) {
  return value_tween(object, Channel::scale, true, o, from, std::nullopt, std::nullopt);
}

// The target is fixed at the call, before any delay: a scale of (2, 2, 1) times (1.5, 1.5, 1)
// gives (3, 3, 1). A second call made before the scale has changed aims at the same target.
TweenId scale_by(SceneObject& object, glm::vec3 factor, const TweenOptions& o) {
  const glm::vec3 target = object.transform().local_scale() * factor;
  return value_tween(object, Channel::scale, true, o, std::nullopt, target, std::nullopt);
}

TweenId rotate_to(SceneObject& object, glm::vec3 degrees, const TweenOptions& o) {
  return value_tween(object, Channel::rotation, o.is_local, o, std::nullopt, degrees, std::nullopt);
}

TweenId rotate_from(SceneObject& object, glm::vec3 degrees, const TweenOptions& o) {
  return value_tween(object, Channel::rotation, o.is_local, o, degrees, std::nullopt, std::nullopt);
}

// The degrees are added as Euler angles and, unlike the amount in move_by, are not turned by the
// object's rotation.
TweenId rotate_by(SceneObject& object, glm::vec3 degrees, const TweenOptions& o) {
  return value_tween(object, Channel::rotation, o.is_local, o, std::nullopt, std::nullopt, degrees);
}

TweenId punch_scale(SceneObject& object, glm::vec3 amount, float duration, LoopType loop) {
  TweenDesc d;
  d.punch = amount;
  TweenOptions o;
  o.duration = duration;
  o.loop = loop;
  return start(object, Channel::scale, true, std::move(d), o);
}

// The tracked entry stays until the next update finds that the owner has no live tween.
void stop(SceneObject& object, bool include_children) {
  for_tree(object, include_children, [](SceneObject& o) { state().runner.stop_all(o.id()); });
}

void stop(TweenId id) { state().runner.stop(id); }

void pause(SceneObject& object, bool include_children) {
  for_tree(object, include_children, [](SceneObject& o) { state().runner.pause(o.id()); });
}

void resume(SceneObject& object, bool include_children) {
  for_tree(object, include_children, [](SceneObject& o) { state().runner.resume(o.id()); });
}

bool is_tweening(const SceneObject& object) { return state().runner.is_tweening(object.id()); }

void update() {
  State& s = state();
  // Both tests are needed: an idle runner can still have entries to clear away, and tweens started
  // directly on the runner have no entry.
  if (s.tracked.empty() && s.runner.idle()) return;  // the usual resting frame
  // The binary search below relies on this list being in ascending order.
  s.runner.alive_owners(s.owners);
  for (auto it = s.tracked.begin(); it != s.tracked.end();) {
    const TweenOwner owner = it->first;
    Tracked& t = it->second;
    const SceneObject* o = t.object.get();
    // Stopping comes before the runner's update, so these tweens take no further step. The hold is
    // lifted too, so none is left behind under this owner.
    if (!o || o->is_destroying()) {
      s.runner.stop_all(owner);
      s.runner.set_held(owner, false);
      it = s.tracked.erase(it);
      continue;
    }
    // The owner's tweens have all ended. The hold must go with the entry, because a later start
    // makes a new one that begins as not held.
    if (!std::binary_search(s.owners.begin(), s.owners.end(), owner)) {
      s.runner.set_held(owner, false);
      it = s.tracked.erase(it);
      continue;
    }
    const bool hold = !o->active_in_hierarchy();
    // The runner is told only when the state changes, and t.held records what it was last told.
    if (hold != t.held) {
      s.runner.set_held(owner, hold);
      t.held = hold;
    }
    ++it;
  }
  // Advancing comes last, so an object hidden since the last frame is held before its tweens could
  // move. Both deltas are passed because a tween may ignore the time scale.
  s.runner.update(Time::delta_time(), Time::unscaled_delta_time());
}

void clear_all() {
  State& s = state();
  s.runner.clear();
  s.tracked.clear();
}

// A tween started directly on the runner adds no tracked entry, so update does not watch its
// object unless a start above already tracked that owner.
TweenRunner& runner() { return state().runner; }

}  // namespace tween

// Unlike ease_named, an unknown name is an error here, and v is written only on success.
bool FieldTraits<Ease>::read(const Json& j, Ease& v, LoadContext&, std::string& err) {
  if (!j.is_string()) {
    err = "expected the name of an ease curve, such as \"easeOutBack\"";
    return false;
  }
  const auto e = ease_from_name(j.get<std::string>());
  if (!e) {
    err = "unknown ease curve \"" + j.get<std::string>() + "\"";
    return false;
  }
  v = *e;
  return true;
}

bool FieldTraits<LoopType>::read(const Json& j, LoopType& v, LoadContext&, std::string& err) {
  const auto l = j.is_string() ? tween::loop_from_name(j.get<std::string>()) : std::nullopt;
  if (!l) {
    err = "expected a loop type: \"none\", \"loop\" or \"pingPong\"";
    return false;
  }
  v = *l;
  return true;
}

}  // namespace engine
