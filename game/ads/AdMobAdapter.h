#pragma once
// The AdMob adapter: starts the network, keeps one banner, one interstitial and the rewarded-video
// object in class-wide fields (one set per runtime), loads them ahead of use and turns their events
// into log lines and named messages.
// Scenes name it "IntitializeAdmobAds_Kiv".

#include <memory>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "services/ads/AdMob.h"

namespace game {

class AdMobAdapter : public engine::Behaviour {
 public:
  static engine::PerRuntime<std::shared_ptr<services::ads::AdMobBanner>> bannerView;
  // A destroyed banner stays in bannerView; the hub then creates a fresh one when banners are wanted.
  static engine::PerRuntime<bool> bannerDestroyed;
  static engine::PerRuntime<std::shared_ptr<services::ads::AdMobInterstitial>> interstitial;
  static engine::PerRuntime<services::ads::AdMobRewardedVideo*> rewardBasedVideo;
  static engine::PerRuntime<engine::Ref<AdMobAdapter>> _instance;

  static void reflect(engine::TypeBuilder<AdMobAdapter>& t);

  void awake() override;
  void start() override;

  bool HasAdmobInterstialAvaible();
  void ShowAdmobInterstialAd();
  void RequestAdmobInterstitial();
  void LoadInterstitialAd();
  std::shared_ptr<services::ads::AdMobInterstitial> CreateAndLoad();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestoryBanner();
  void CallRewardBasedVideo();
  void LoadRewardBasedVideo();
  bool HasRewardedAvaiable();
  void ShowRewardedAds();
  engine::Routine<> CallBanner();

 private:
  void on_banner_event(const services::ads::AdEvent& e);
  void on_interstitial_event(const services::ads::AdEvent& e);
  void on_rewarded_event(const services::ads::AdEvent& e);
};

}  // namespace game
