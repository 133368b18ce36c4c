/*
 * Passes 2D physics calls on to the current PhysicsWorld, which owns the Box2D world and does the
 * stepping. Once install() has run, the fixed-step phase advances the simulation; simulate() runs
 * the same 2D step on demand.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "DrawOrder.h"
#include "PhysicsWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {
void reset_pointer();
}

namespace {
constexpr glm::vec2 default_gravity{0.f, -9.81f};
}

void Physics2D::install() {
  static PerRuntime<bool> installed;  // the hooks belong to each runtime's world
  // A repeated call in the same runtime adds no second hook.
  if (*installed) return;
  installed = true;
  World::get().add_hook(Phase::fixed_step, "physics", [] {
    const float dt = Time::fixed_delta_time();
    detail::PhysicsWorld::get().step(dt);
    Rigidbody::step_all(dt);
  });
}

// Advances the 2D world only; Rigidbody::step_all runs just from the hook. Zero, negative or
// non-finite seconds do nothing, and a call from a contact handler during a step is logged and
// ignored.
void Physics2D::simulate(float seconds) { detail::PhysicsWorld::get().step(seconds); }

void Physics2D::sync_transforms() { detail::PhysicsWorld::get().sync(); }

glm::vec2 Physics2D::gravity() {
  const b2Vec2 g = detail::PhysicsWorld::get().world().GetGravity();
  return {g.x, g.y};
}

void Physics2D::set_gravity(glm::vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
    log::error("Physics2D.set_gravity: gravity must be finite; kept");
    return;
  }
  b2World& w = detail::PhysicsWorld::get().world();
  w.SetGravity(b2Vec2(g.x, g.y));
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) detail::PhysicsWorld::get().wake(*b);  // resting bodies would ignore the change
}

void Physics2D::set_layer_collision(int a, int b, bool collide) {
  detail::PhysicsWorld::get().set_layer_collision(a, b, collide);
}

bool Physics2D::layers_collide(int a, int b) { return detail::PhysicsWorld::get().layers_collide(a, b); }

void Physics2D::reset() {
  // Going through set_gravity also wakes resting dynamic bodies, even if gravity already had its
  // default value.
  set_gravity(default_gravity);
  detail::PhysicsWorld::get().reset_layers();
  detail::reset_draw_order();
  detail::reset_pointer();
}

int Physics2D::body_count() { return detail::PhysicsWorld::get().body_count(); }

}  // namespace engine
