#pragma once
// The AdMob adapter: starts the network, keeps one banner, one interstitial and the rewarded-video
// object in class-wide fields, loads them ahead of use and turns their events into log lines and
// named messages.
// Scenes name it "IntitializeAdmobAds_Kiv".

#include <memory>

#include "engine/core/Registry.h"
#include "services/ads/AdMob.h"

namespace game {

class AdMobAdapter : public engine::Behaviour {
 public:
  static std::shared_ptr<services::ads::AdMobBanner> bannerView;
  // A destroyed banner stays in bannerView; the hub then creates a fresh one when banners are wanted.
  static bool bannerDestroyed;
  static std::shared_ptr<services::ads::AdMobInterstitial> interstitial;
  static services::ads::AdMobRewardedVideo* rewardBasedVideo;
  static engine::Ref<AdMobAdapter> _instance;

  static void reflect(engine::TypeBuilder<AdMobAdapter>& t);
  // Forgets the class-wide ad objects (a new run in the same process, e.g. tests).
  static void reset_class_state();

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
