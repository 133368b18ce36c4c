#pragma once
// A seat or standing spot: a character that lands on it switches to its seated pose, or to its
// standing pose on the object "standCol". Characters still in the character panel are left alone.
// Scenes name it "characterCollider2".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class SeatSpot : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_collision_enter_2d(const engine::Collision2D& c) override;

 private:
  void land(engine::SceneObject& other);
};

}  // namespace game
