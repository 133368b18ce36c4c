/*
 * Contacts and triggers alike end in hold or release, which act only on objects tagged "Item".
 * Hold runs again for as long as the touch lasts, so the item is put back on the holder's position
 * each time, and release undoes it on exit.
 */
#include "game/interaction/HoldingItem.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {
constexpr glm::vec3 held_scale{0.5f, 0.5f, 1.f};
constexpr glm::vec3 held_rotation{0.f, 0.f, -45.f};
}  // namespace

void HoldingItem::on_collision_enter_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) hold(*o);
}
void HoldingItem::on_collision_stay_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) hold(*o);
}
void HoldingItem::on_collision_exit_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* o = c.object.get()) release(*o);
}

// Safe to repeat, since it sets fixed values and adds nothing up. A tagged item needs a
// Rigidbody2D.
void HoldingItem::hold(engine::SceneObject& other) {
  if (!other.compare_tag("Item")) return;
  engine::log::debug("hold");
  other.transform().set_position(transform().position());
  other.transform().set_local_scale(held_scale);
  other.transform().set_local_euler_angles(held_rotation);
  auto& body = other.get<engine::Rigidbody2D>();
  body.set_gravity_scale(0.f);
  // Held still, so the body comes to rest instead of drifting out and being pulled back each step.
  body.set_velocity({0.f, 0.f});
}

void HoldingItem::release(engine::SceneObject& other) {
  if (!other.compare_tag("Item")) return;
  engine::log::debug("hold");
  // Resets to fixed defaults, not to remembered values: an item that had another scale, angle or
  // gravity before being held loses it.
  other.transform().set_local_scale({1.f, 1.f, 1.f});
  other.transform().set_local_euler_angles({0.f, 0.f, 0.f});
  other.get<engine::Rigidbody2D>().set_gravity_scale(1.f);
}

}  // namespace game
