#pragma once
// The rating panel: shown on the third start of its scene in a run and every second start after
// that, until the player has gone to the store from it ("RateUs").

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class RateUs : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> oth;
  static engine::PerRuntime<int> counter;  // starts of the behaviour in this run; 1 when the game starts

  static void reflect(engine::TypeBuilder<RateUs>& t);
  void start() override;
  void HideAllPanel();
  // Opens this application's store page after the parental gate, then stores "RateUs".
  void GoingToStore();
};

}  // namespace game
