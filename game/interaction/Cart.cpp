/*
 * Rolls the cart for one second per press and takes on board what collides with it. A press sets
 * `isMoving`, which `update` reads to move the cart, and starts `StopCart`, which clears it. The
 * collision handlers put a landed object under `room3SafeParent` with its gravity off, and give
 * gravity back when a contact ends while the collider is not a trigger. Objects tagged "surface"
 * are ignored throughout.
 */
#include "game/interaction/Cart.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {
constexpr int roll_speed = 3;
constexpr double roll_seconds = 1.0;
constexpr glm::vec3 load_scale{0.7f, 0.7f, 0.7f};
}  // namespace

void Cart::reflect(engine::TypeBuilder<Cart>& t) {
  t.field("isMoving", &Cart::isMoving)
      .field("room3SafeParent", &Cart::room3SafeParent)
      .field("speed", &Cart::speed)
      .field("Direction", &Cart::Direction);
  t.routine("StopCart", &Cart::StopCart);
}

void Cart::on_mouse_down() {
  isMoving = true;
  start_routine(StopCart(), "StopCart");
  // Overwrites any `speed` set in the scene. With `Direction` false the press gives 3, and the
  // flip below makes the next one give -3.
  speed = Direction ? -roll_speed : roll_speed;
  // Without its collider the cart cannot be pressed again until it stands.
  object().get<engine::BoxCollider2D>().set_enabled(false);
  Direction = !Direction;
  if (auto* sound = object().get_component<engine::AudioSource>()) sound->play();
}

void Cart::update() {
  if (!isMoving) return;
  const float step = engine::Time::delta_time() * static_cast<float>(speed);
  // The step is turned by the cart's rotation, so a tilted cart rolls along its own x axis. At 60
  // frames a second a step is 3 / 60 = 0.05 units.
  transform().set_position(transform().position() + transform().rotation() * glm::vec3(step, 0.f, 0.f));
}

engine::Routine<> Cart::StopCart() {
  co_await engine::seconds(roll_seconds);
  isMoving = false;
  object().get<engine::BoxCollider2D>().set_enabled(true);
}

void Cart::on_collision_enter_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  if (!other || other->compare_tag("surface")) return;
  // As a trigger the load no longer pushes against the cart. The change also ends this contact,
  // which `on_collision_exit_2d` recognises by the trigger flag.
  c.collider->set_trigger(true);
  auto& body = other->get<engine::Rigidbody2D>();
  body.set_gravity_scale(0.f);
  body.set_velocity({0.f, 0.f});  // rides still on the cart
  other->transform().set_local_scale(load_scale);
  other->transform().set_parent(&*room3SafeParent, true);
  other->transform().set_as_first_sibling();
}

void Cart::on_collision_stay_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  if (!other || other->compare_tag("surface")) return;
  // Repeated while the contact lasts, so order and scale are restored if something else changes
  // them.
  other->transform().set_as_first_sibling();
  other->transform().set_local_scale(load_scale);
}

void Cart::on_collision_exit_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  engine::Collider2D* collider = c.collider.get();
  if (!other || !collider || other->compare_tag("surface")) return;
  // Ended by the other collider becoming a trigger (taken on board, or picked up): not a departure.
  if (collider->is_trigger()) return;
  other->get<engine::Rigidbody2D>().set_gravity_scale(1.f);
  collider->set_trigger(false);
}

}  // namespace game
