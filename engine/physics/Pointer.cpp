// Presses on objects' own colliders: down to the topmost collider's object, drag and up to the
// same object until the release.

#include <cmath>

#include "PhysicsWorld.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldAccess.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

// The press in progress, if there is one, and the last accepted pointer position; each runtime has
// its own.
struct PointerState {
  Ref<SceneObject> pressed;
  glm::vec2 position{0.f};
};

constinit PerRuntime<PointerState> pointer_value;

PointerState& pointer() {
  return *pointer_value;
}

bool live(const SceneObject* o) { return o && o->active_in_hierarchy() && !o->is_destroying(); }

// Enabled behaviours only, as with every other input hook.
void send(SceneObject& o, const char* hook, void (Behaviour::*fn)()) {
  // Targets are gathered before any hook runs, because a hook may add or remove components and
  // upset the loop over them.
  std::vector<Ref<Behaviour>> targets;
  for (const auto& c : o.components()) {
    if (detail::is_physics_component(*c)) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
  }
  Ref<SceneObject> alive(&o);
  for (const auto& ref : targets) {
    Behaviour* b = ref.get();
    // Checked anew before each call: an earlier hook may have destroyed or deactivated the object,
    // or disabled this behaviour.
    if (!b || !live(alive.get()) || !b->is_active_and_enabled()) continue;
    WorldAccess::call(*b, hook, [&] { (b->*fn)(); });
  }
}

// NaN fails both comparisons and is refused too. A refused call changes neither the press nor the
// stored position.
bool usable(glm::vec2 p, const char* what) {
  if (std::fabs(p.x) <= limits::physics_coordinate && std::fabs(p.y) <= limits::physics_coordinate) return true;
  log::errorf("Physics2D.{}: the pointer position must be finite and within {} world units; ignored", what,
              limits::physics_coordinate);
  return false;
}

}  // namespace

void Physics2D::pointer_down(glm::vec2 world_point) {
  if (!usable(world_point, "pointer_down")) return;
  PointerState& s = pointer();
  if (s.pressed) pointer_up(world_point);  // a press without its release ends first
  s.position = world_point;
  const auto hits = overlap_point(world_point, default_raycast_layers());
  // The position is kept even when nothing is hit, but no press begins.
  if (hits.empty()) return;
  SceneObject& o = hits.front()->object();
  // Set before the hooks run, so pressed_object() already names the object inside on_mouse_down.
  s.pressed = &o;
  send(o, "on_mouse_down", &Behaviour::on_mouse_down);
}

void Physics2D::pointer_drag(glm::vec2 world_point) {
  if (!usable(world_point, "pointer_drag")) return;
  PointerState& s = pointer();
  s.position = world_point;
  // An inactive object gets no drag, yet stays pressed and receives drags again if it is
  // reactivated before the release.
  if (SceneObject* o = s.pressed.get(); live(o)) send(*o, "on_mouse_drag", &Behaviour::on_mouse_drag);
}

void Physics2D::pointer_up(glm::vec2 world_point) {
  if (!usable(world_point, "pointer_up")) return;
  PointerState& s = pointer();
  s.position = world_point;
  const Ref<SceneObject> pressed = s.pressed;
  // Cleared before the hooks run, so a new press started inside on_mouse_up is not wiped
  // afterwards.
  s.pressed = nullptr;
  if (SceneObject* o = pressed.get(); live(o)) send(*o, "on_mouse_up", &Behaviour::on_mouse_up);
}

SceneObject* Physics2D::pressed_object() { return pointer().pressed.get(); }

glm::vec2 Physics2D::pointer_position() { return pointer().position; }

}  // namespace engine
