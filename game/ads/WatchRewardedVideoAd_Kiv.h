#pragma once
// The rewarded-video request: a connectivity check, then the network chosen by the stored
// sequence number (or by rotation), a fallback chain over the other networks, and the answer
// "VideoWatches" or "RewardedVideoFailed" sent by name to callBackObject.

#include <memory>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "services/Pinger.h"
#include "services/ads/Velto.h"

namespace game {

class WatchRewardedVideoAd_Kiv : public engine::Behaviour {
 public:
  // Target of "VideoWatches" and "RewardedVideoFailed".
  static engine::PerRuntime<engine::Ref<engine::SceneObject>> callBackObject;
  static engine::PerRuntime<engine::Ref<WatchRewardedVideoAd_Kiv>> instance;
  int rewardedAdsSequence = 0;
  int rewardedVideoCount = 0;

  // The sequence number that rotates the first network: Velto, AppLovin, AdMob, ...
  static constexpr int rotation_sequence = 10;

  static void reflect(engine::TypeBuilder<WatchRewardedVideoAd_Kiv>& t);
  void start() override;

  void CallRewardedAd();
  void InternetResponce(bool resp, std::shared_ptr<services::PingProbe> ping);
  void CallToRewardedAd();
  void RewardedVideoChangingLoop();
  void CallAdmobeRewarded();
  void CallRewardedAdPerAdmobe();
  void CallRewardedAdVelto();
  void CallRewardedAdPerLovin();
  void CallRewardedAdIronSource();
  void AdCallbackhanler(services::ads::VeltoResult result);

 private:
  engine::Routine<> check_when_free();
  void give_up();
  bool try_admob();
  bool try_velto();
  bool try_applovin();
  bool offline_ends_request();
};

}  // namespace game
