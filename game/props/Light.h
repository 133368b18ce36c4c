#pragma once
// A room light or a lamp: a press shows or hides the pressed object's child 0 (the light). Room
// lights are lit as placed, so their first press switches them off; lamps (`lamp`) are off as
// placed and their first press lights them, playing `swing`'s animation on every press if set.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class Light : public engine::Behaviour {
 public:
  std::string operation;
  bool lamp = false;
  engine::Ref<engine::SceneObject> swing;

  bool switched = false;  // the state: pressed an odd number of times

  static void reflect(engine::TypeBuilder<Light>& t);
  void press(engine::SceneObject& light);
};

}  // namespace game
