#pragma once
// The place of the mask: a "Mask" that touches it snaps onto it and stays there as its child.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Mask : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override { take(other.object()); }
  void on_trigger_stay_2d(engine::Collider2D& other) override { take(other.object()); }
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_stay_2d(const engine::Collision2D& c) override;

 private:
  void take(engine::SceneObject& other);
};

}  // namespace game
