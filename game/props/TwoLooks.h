#pragma once
// A prop with two looks that a press swaps (a book closed or open, a bottle full or empty, a plant
// happy or sad): the first press shows `pressed`, the next `placed` again, and so on; with
// `animate` every press also plays the object's Animation. The pressed object's image starts with
// `placed` unless the scene gives it a sprite.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class TwoLooks : public engine::Behaviour {
 public:
  std::string operation;  // the controller operation this prop serves ("Book1", "Bottle", "Plant")
  engine::Sprite placed, pressed;
  bool animate = false;

  bool switched = false;  // the state: true while `pressed` shows; flips only once the look changed

  static void reflect(engine::TypeBuilder<TwoLooks>& t);
  void on_loaded() override;
  // Shows the other look on `prop` (the pressed object), first playing its animation if `animate`.
  void press(engine::SceneObject& prop);
};

}  // namespace game
