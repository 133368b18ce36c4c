#pragma once
// The coffee machine: a "cup" that lands on it slides under the spout; a tap on the machine
// pours (`Coffeef`) and the cup shows full 3 s later. A machine whose tray is a trigger zone (so
// that characters falling past it are not caught) holds a cup let go into the zone on its
// "CupSpot" child; a cup still carried passes over it.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class Coffee : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Tea;  // the pouring stream: child 1, taken when the scene starts
  engine::Ref<engine::ui::Image> Cup;    // the last cup that reached the machine
  engine::Sprite FillCup;
  engine::Sprite EmptyCup;

  static void reflect(engine::TypeBuilder<Coffee>& t);
  void start() override;
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_stay_2d(const engine::Collision2D& c) override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_trigger_stay_2d(engine::Collider2D& other) override;
  // Makes a drink (bound to a tap on the machine).
  void Coffeef();
  engine::Routine<> TeaComplete();

 private:
  void take_cup(engine::SceneObject& cup);
  void hold_cup(engine::SceneObject& cup);
};

}  // namespace game
