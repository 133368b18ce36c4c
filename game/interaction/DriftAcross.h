#pragma once
// Something that drives along its own x axis at `xValue` world units a second: drifting clouds,
// and cars that start and stop when tapped. Entering a trigger tagged "cloud" puts it back at
// world x `RepositionValue`, so it crosses the scene again.
// Scenes name it "cloud".

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"

namespace game {

class DriftAcross : public engine::Behaviour {
 public:
  int xValue = 0;
  int RepositionValue = 0;
  bool isRunning = false;

  static void reflect(engine::TypeBuilder<DriftAcross>& t);
  void update() override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  // A press on a car (any object not named "Cloud") starts it, or stops it with its wheels.
  void on_mouse_down() override;
};

}  // namespace game
