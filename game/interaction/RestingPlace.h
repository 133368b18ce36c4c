#pragma once
// A resting place: whatever touches it stops falling.
// Scenes name it "Collision".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class RestingPlace : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override { stop(other.object()); }
  void on_collision_enter_2d(const engine::Collision2D& c) override;

 private:
  static void stop(engine::SceneObject& other);
};

}  // namespace game
