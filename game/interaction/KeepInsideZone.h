#pragma once
// A safe or oven: what lands on it is kept inside, under `room3SafeParent`, floating and passing
// through; behind its new siblings in the object "ovenCollider", in front of them elsewhere.
// Scenes name it "Room3SafeCol".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class KeepInsideZone : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> room3SafeParent;

  static void reflect(engine::TypeBuilder<KeepInsideZone>& t);
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_stay_2d(const engine::Collision2D& c) override;
  void on_collision_exit_2d(const engine::Collision2D& c) override;

 private:
  void place(engine::SceneObject& other) const;
};

}  // namespace game
