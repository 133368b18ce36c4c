#pragma once
// The ad hub: one persistent behaviour holding the account identifiers, links, banner settings,
// sequence defaults and ad counters, with the entry operations other scenes call. Addresses and
// identifiers are settings: --config {"AssignAdIds_Kiv": {"admobBanner": ...}} overrides any scene
// field (the engine applies it when the scene loads, before awake).

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsTypes.h"

namespace game {

class AdsCaller_Kiv;

class AssignAdIds_Kiv : public engine::Behaviour {
 public:
  bool TestingInEditor = false;
  static engine::PerRuntime<int> adsCounter;
  static engine::PerRuntime<engine::Ref<AssignAdIds_Kiv>> instance;
  engine::Ref<AdsCaller_Kiv> adCaller;
  std::string admobBanner;
  std::string admobInterstial;
  std::string admobRewarded;
  int adsPosition = 1;   // 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, 5 bottom right, 6 centre
  int bannerType = 1;    // BannerType
  int showBanner = 1;    // ShowBannerEnum
  bool Kiv_Promotion = false;
  bool wantToSkipFirstAd = false;
  std::string veltoId;
  std::string LovinID;
  static engine::PerRuntime<std::string> _lovinid;
  std::string accountName;
  std::string videoClipAccount;  // content-relative video asset
  std::string accountIcon;       // content-relative picture asset
  std::string moreGames;
  std::string privacypolicy;
  std::string rates_us;          // built when the hub wakes
  std::string nativeAdsLink;
  std::string loadingScreenLink;
  std::string gifAdsDropboxLink;
  std::string textToShare;
  int pause_ads_sequence = 0;
  int menu_ads_sequence = 0;
  int gameEnd_ads_sequence = 0;
  int selection_ads_sequence = 0;
  int rewarded_ads_sequence = 0;
  int interAdsCounter = 1;
  int videoAdsCounter = 1;
  std::string oldDate;      // first-launch date, local "YYYY-MM-DD HH:MM:SS"
  std::string currentDate;  // this launch

  // Delay between the wake and the remote refresh, in seconds of game time.
  static constexpr float update_delay_seconds = 3.0f;

  static void reflect(engine::TypeBuilder<AssignAdIds_Kiv>& t);

  void awake() override;

  // Custom analytics events: one parameter named `callingFrom` with the value `anyValue`, or none.
  void SendAnalytics(const std::string& eventName, const std::string& callingFrom, const std::string& anyValue);
  void SendAnalytics(const std::string& eventName);
  // Records the first-launch date once and reports the days since it as "Self Retention".
  void SendRetentionAnalytics();
  // Copies the remote values into the stored settings when the remote "updateCounter" is newer.
  void UpdateAdIds();
  engine::Routine<> CallForUpdateAdIds();

  // Banner entry points (see AdMobAdapter for the banner itself).
  void ShowBanner();
  void HideBanner();
  void RequestBanner();
  void DestoryBanner();
  // Requests an interstitial for the call-site kind through adCaller.
  void CallInterstitialAd(Adspref adspref, bool oneToOne);

  bool banners_wanted() const { return showBanner == static_cast<int>(ShowBannerEnum::showBanner); }
};

}  // namespace game
