#pragma once
// An interstitial watched in exchange for a reward: a connectivity check, a network chain, and
// "AdWatched" sent by name to callBackObjectForInter once the interstitial has been watched.

#include <memory>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "services/Pinger.h"
#include "services/ads/Velto.h"

namespace game {

class InterstitialBasedItemsUnlocking_Kiv : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<InterstitialBasedItemsUnlocking_Kiv>> instance;
  // Target of "AdWatched".
  static engine::PerRuntime<engine::Ref<engine::SceneObject>> callBackObjectForInter;
  // When true, the first network alternates between Velto and AppLovin.
  static engine::PerRuntime<bool> oneToOne;
  int videoInterstitialCounter = 0;

  static void reflect(engine::TypeBuilder<InterstitialBasedItemsUnlocking_Kiv>& t);
  void awake() override;

  void CallAdToUnockItem();
  void InternetResponce(bool resp, std::shared_ptr<services::PingProbe> ping);
  void CallingToAds();
  void AdmobAdStatic();
  void AdmobAd();
  void VeltoAds();
  void Applovin();
  void AdCallbackhanler(services::ads::VeltoResult result);

 private:
  bool try_admob();
  bool try_velto();
  bool try_applovin();
};

}  // namespace game
