#include "game/interaction/KeepInsideZone.h"

#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {
constexpr glm::vec3 kept_scale{0.7f, 0.7f, 0.7f};
}

void KeepInsideZone::reflect(engine::TypeBuilder<KeepInsideZone>& t) {
  t.field("room3SafeParent", &KeepInsideZone::room3SafeParent);
}

void KeepInsideZone::place(engine::SceneObject& other) const {
  if (object().name() == "ovenCollider") other.transform().set_as_first_sibling();
  else other.transform().set_as_last_sibling();
}

void KeepInsideZone::on_collision_enter_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  if (!other) return;
  c.collider->set_trigger(true);
  auto& body = other->get<engine::Rigidbody2D>();
  body.set_gravity_scale(0.f);
  body.set_velocity({0.f, 0.f});  // kept where it landed
  other->transform().set_local_scale(kept_scale);
  other->transform().set_parent(&*room3SafeParent, true);
  place(*other);
}

void KeepInsideZone::on_collision_stay_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  if (!other) return;
  place(*other);
  other->transform().set_local_scale(kept_scale);
}

void KeepInsideZone::on_collision_exit_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  engine::Collider2D* collider = c.collider.get();
  if (!other || !collider) return;
  // A contact that ends because the other collider became a trigger (taken in above, or picked
  // up) is no departure; answering it would make the item solid again and start it over.
  if (collider->is_trigger()) return;
  other->get<engine::Rigidbody2D>().set_gravity_scale(1.f);
  collider->set_trigger(false);
}

}  // namespace game
