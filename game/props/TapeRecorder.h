#pragma once
// A tape recorder: a press switches it on (five music notes rise from it, one every 0.5 s) or
// off (the notes stop coming). Each frame the newest note floats up one world unit a second.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class TapeRecorder : public engine::Behaviour {
 public:
  std::string operation = "tap";
  std::vector<engine::Ref<engine::SceneObject>> notes;  // note templates, one picked at random each time
  engine::Ref<engine::SceneObject> button;              // notes appear near its world position

  bool radio = false;                  // switched on last
  engine::Ref<engine::SceneObject> temp;  // the newest note

  static void reflect(engine::TypeBuilder<TapeRecorder>& t);
  void update() override;
  // Switches the recorder; the notes are placed under `recorder` (the pressed object).
  void press(engine::SceneObject& recorder);

 private:
  engine::Routine<> play(engine::Ref<engine::SceneObject> recorder);
  engine::RoutineId run_ = 0;
};

}  // namespace game
