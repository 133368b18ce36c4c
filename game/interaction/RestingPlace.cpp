#include "game/interaction/RestingPlace.h"

#include "engine/physics/Rigidbody2D.h"

namespace game {

void RestingPlace::on_collision_enter_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) stop(*o);
}

void RestingPlace::stop(engine::SceneObject& other) {
  auto& body = other.get<engine::Rigidbody2D>();
  body.set_gravity_scale(0.f);
  // Without gravity a body keeps the speed it came in with; stopping it is what makes it stay.
  body.set_velocity({0.f, 0.f});
}

}  // namespace game
