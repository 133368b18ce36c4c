#include "game/interaction/RestingPlace.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void RestingPlace::on_collision_enter_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) stop(*o);
}

bool RestingPlace::landed_on(const engine::SceneObject& other) const {
  const auto* mine = object().get_component<engine::BoxCollider2D>();
  const auto* theirs = other.get_component<engine::BoxCollider2D>();
  if (!mine || !theirs) return true;
  // It came down onto the place: its foot is in the upper half. One that brushes an end of the place
  // while falling past it goes on falling instead of hanging beside it.
  const engine::Bounds2D b = mine->bounds();
  return theirs->bounds().min.y >= (b.min.y + b.max.y) / 2.f;
}

void RestingPlace::stop(engine::SceneObject& other) {
  if (!landed_on(other)) return;
  auto& body = other.get<engine::Rigidbody2D>();
  body.set_gravity_scale(0.f);
  // Without gravity a body keeps the speed it came in with; stopping it is what makes it stay.
  body.set_velocity({0.f, 0.f});
}

}  // namespace game
