#pragma once
// A wall clock that a tap starts and stops; its hands turn every frame while it runs.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class Clock : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> MinuteNeedle;
  engine::Ref<engine::SceneObject> HoursNeedle;
  bool isActive = false;

  static void reflect(engine::TypeBuilder<Clock>& t);
  void start() override;
  void update() override;
  // Starts or stops the clock (bound to a tap).
  void Activeclock();
};

}  // namespace game
