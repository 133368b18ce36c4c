#pragma once
// The rate popup: shown on every third start of its scene, counted across runs in
// "ratePopupCount", until the player has rated from it ("AppRate").

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class PopupHandler_Kiv : public engine::Behaviour {
 public:
  int ratePopupCount = 0;
  bool showingRatePopup = false;
  engine::Ref<engine::SceneObject> rateUsPopUp;

  static void reflect(engine::TypeBuilder<PopupHandler_Kiv>& t);
  void start() override;
  // Opens this application's store page (after the parental gate) and stores "AppRate".
  void RateUs();
};

}  // namespace game
