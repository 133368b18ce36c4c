#pragma once
// The ad test panel's network buttons: each asks one network directly for one kind of ad, and does
// nothing when that network has nothing ready.
// Scenes name it "test".

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "services/ads/Velto.h"

namespace game {

class AdNetworkTestPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> ext;             // shows the last button's outcome
  engine::Ref<engine::SceneObject> adCaller;     // an interstitial caller switched on and off

  static void reflect(engine::TypeBuilder<AdNetworkTestPanel>& t);

  void TestInterstitial();
  void interadmob();
  void rewardAdmob();
  void CallBaner();
  void CallApplovinInt();
  void CallApplovinRew();
  void veltoAds();
  void veltoReard();
  void Kivinterstitial();
  void AdCallbackhanler(services::ads::VeltoResult result);

 private:
  void note(const std::string& text);
};

}  // namespace game
