#pragma once
// The tea machine: a press shows the stream pouring into the empty cup; 3 s later the cup is full
// and the stream gone. Every press schedules its own filling.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class TeaMachine : public engine::Behaviour {
 public:
  std::string operation = "Coffee";
  engine::Ref<engine::SceneObject> stream;  // with the pouring animation
  engine::Ref<engine::ui::Image> cup;
  engine::Sprite full, empty;
  bool guard_steps = false;  // a failure while filling is logged like a press's, not as an engine error

  static void reflect(engine::TypeBuilder<TeaMachine>& t);
  // Starts pouring; `controller` names a failure of the filling when `guard_steps` is on.
  void pour(engine::Behaviour& controller);

 private:
  engine::Routine<> fill(engine::Ref<engine::Behaviour> controller);
};

}  // namespace game
