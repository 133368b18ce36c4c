#pragma once
// A holder: an "Item" that touches it snaps into it, small and tilted, and floats there; it gets
// its size, angle and weight back when it leaves.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class HoldingItem : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override { hold(other.object()); }
  void on_trigger_stay_2d(engine::Collider2D& other) override { hold(other.object()); }
  void on_trigger_exit_2d(engine::Collider2D& other) override { release(other.object()); }
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_stay_2d(const engine::Collision2D& c) override;
  void on_collision_exit_2d(const engine::Collision2D& c) override;

 private:
  void hold(engine::SceneObject& other);
  void release(engine::SceneObject& other);
};

}  // namespace game
