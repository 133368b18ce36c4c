#pragma once
// An air conditioner: a press starts or stops the airflow, child 0's animation and, with `sound`,
// its sound; with `empty_when_off` switching off also sets child 0's image fill to 0.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class AirConditioner : public engine::Behaviour {
 public:
  std::string operation = "AC";
  bool sound = false;
  bool empty_when_off = false;
  std::string achievement;  // progress 50 reported first on every press, on and off alike

  bool running = false;  // the state: flips only once the airflow did what was asked

  static void reflect(engine::TypeBuilder<AirConditioner>& t);
  void press(engine::SceneObject& unit);
};

}  // namespace game
