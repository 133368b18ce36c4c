#pragma once
// A character's mouth zone (a trigger on a child of the character): food that touches it is
// munched away bite by bite, a cup that touches it is shown empty. Characters still sitting in
// the character panel do not eat. Reacts only in the eating scene (build index 4); elsewhere it
// wakes with the characters' templates and stays quiet.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class Eating : public engine::Behaviour {
 public:
  static constexpr int eating_scene_index = 4;
  static constexpr double bite_seconds = 0.2;

  static void reflect(engine::TypeBuilder<Eating>& t);
  void start() override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  // Hides the food's children one every 0.2 s, then the food itself.
  engine::Routine<> FoodAnim(engine::SceneObject* go);

  // Read by tests: the look of "EmptyCup", taken when the scene starts.
  engine::Sprite empytCup;
};

}  // namespace game
