#pragma once
// A sink: a press starts or stops its water. The water is child 0's particles with either child 0's
// sound or child 1's tap animation; with `timer` the particles stop a second after each start
// while the state stays "running", so the next press only stops the rest.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class Sink : public engine::Behaviour {
 public:
  std::string operation = "sink";
  bool animated = false;  // child 1's animation instead of child 0's sound
  bool timer = false;

  bool running = false;  // the state: flips only once the water did what was asked

  static void reflect(engine::TypeBuilder<Sink>& t);
  // Starts or stops the water of `sink` (the pressed object).
  void press(engine::SceneObject& sink);

 private:
  engine::Routine<> stop_after_a_second(engine::Ref<engine::SceneObject> sink);
};

}  // namespace game
