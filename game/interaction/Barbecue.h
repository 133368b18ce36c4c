#pragma once
// The barbecue: it smokes while at least one piece of "food" lies on it.
// Scenes name it "BarbiQ".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Barbecue : public engine::Behaviour {
 public:
  int counter = 0;  // pieces of food on the grill
  engine::Ref<engine::SceneObject> BBqSmoke;

  static void reflect(engine::TypeBuilder<Barbecue>& t);
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_exit_2d(const engine::Collision2D& c) override;
};

}  // namespace game
