#pragma once
// Keeps one music player for the whole run: the first controller to wake stays (persistent);
// a copy that wakes later, when its scene is entered again, removes its whole object.

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

class BgSoundController : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<BgSoundController>> instance;
  // The single instance, or nullptr before one has woken.
  static BgSoundController* Instance() { return instance->get(); }

  void awake() override;
};

}  // namespace game
