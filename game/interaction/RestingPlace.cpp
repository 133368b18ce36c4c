#include "game/interaction/RestingPlace.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/interaction/DragAndDrop.h"

namespace game {

void RestingPlace::on_trigger_enter_2d(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attached_rigidbody();
  if (!body) return;  // a part of something (a mouth, a hand) without a body of its own
  engine::SceneObject& o = body->object();
  // What a finger carries passes over the place: stopping it would leave it without gravity when it
  // is let go elsewhere. Let go here, it turns solid and lands (a collision) or falls on.
  if (const DragAndDrop* drag = DragAndDrop::Instance(); drag && drag->draggingItem && drag->draggedObject.get() == &o) return;
  stop(o, *body);
}

void RestingPlace::on_collision_enter_2d(const engine::Collision2D& c) {
  if (engine::Rigidbody2D* body = c.rigidbody.get()) stop(body->object(), *body);
}

bool RestingPlace::landed_on(const engine::SceneObject& other) const {
  const auto* mine = object().get_component<engine::BoxCollider2D>();
  const auto* theirs = other.get_component<engine::BoxCollider2D>();
  if (!mine || !theirs) return false;
  // It came down onto the place: its foot is in the upper half and its middle is over it. One that
  // brushes an end of the place while falling past it goes on falling instead of hanging beside it.
  const engine::Bounds2D b = mine->bounds();
  const engine::Bounds2D t = theirs->bounds();
  const float middle = (t.min.x + t.max.x) / 2.f;
  return t.min.y >= (b.min.y + b.max.y) / 2.f && middle >= b.min.x && middle <= b.max.x;
}

void RestingPlace::stop(engine::SceneObject& other, engine::Rigidbody2D& body) {
  if (!landed_on(other)) return;
  // On a solid place it rests on the top, neither sunk into it nor stopped above it (a finger may let
  // it go overlapping the place, or the step may end short of it); a trigger place holds it inside.
  const auto& mine = object().get<engine::BoxCollider2D>();
  if (!mine.is_trigger()) {
    glm::vec3 p = other.transform().position();
    p.y += mine.bounds().max.y - other.get<engine::BoxCollider2D>().bounds().min.y;
    other.transform().set_position(p);
  }
  body.set_gravity_scale(0.f);
  // Without gravity a body keeps the speed it came in with; stopping it is what makes it stay.
  body.set_velocity({0.f, 0.f});
}

}  // namespace game
