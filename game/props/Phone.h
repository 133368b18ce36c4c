#pragma once
// A phone: a press rings its receiver (child 0's animation) for 2 s. Presses do not cancel each
// other: the first press's stop ends the ringing.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class Phone : public engine::Behaviour {
 public:
  std::string operation = "Phone";
  std::string achievement;    // progress 50 reported first on every press; empty for none
  bool rest_receiver = false; // the stop also sets the receiver upright (a clip stopped mid-shake tilts it)
  bool guard_steps = false;   // a failure of the stop is logged like a press's

  static void reflect(engine::TypeBuilder<Phone>& t);
  // Rings `phone` (the pressed object); `controller` names a failure of the stop.
  void ring(engine::Behaviour& controller, engine::SceneObject& phone);

 private:
  engine::Routine<> stop(engine::Ref<engine::Behaviour> controller, engine::Ref<engine::SceneObject> phone);
};

}  // namespace game
