/*
 * Pulls an object tagged "Mask" onto this one's position and makes it a child, on first contact
 * and again while contact lasts. Nothing here handles the contact's end, so gravity stays off.
 */
#include "game/interaction/Mask.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void Mask::on_collision_enter_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) take(*o);
}
void Mask::on_collision_stay_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) take(*o);
}

void Mask::take(engine::SceneObject& other) {
  if (!other.compare_tag("Mask")) return;
  engine::log::debug("mask");
  other.transform().set_position(transform().position());
  auto& body = other.get<engine::Rigidbody2D>();
  body.set_gravity_scale(0.f);
  body.set_velocity({0.f, 0.f});  // rests on its place rather than drifting off it
  // Skips reparenting on repeated contacts once the object is already a child.
  if (other.parent() != &object()) other.transform().set_parent(&object(), true);
}

}  // namespace game
