#pragma once
// A resting place: whatever lands on it stops falling and stays (what only brushes its side while
// falling past falls on).
// Scenes name it "Collision".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class RestingPlace : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_collision_enter_2d(const engine::Collision2D& c) override;

 private:
  bool landed_on(const engine::SceneObject& other) const;
  void stop(engine::SceneObject& other, engine::Rigidbody2D& body);
};

}  // namespace game
