#pragma once
// The ad hub: one persistent behaviour holding the account identifiers, links, banner settings,
// sequence defaults and ad counters, with the entry operations other scenes call.

#include <string>

#include "engine/core/Registry.h"
#include "game/ads/AdsTypes.h"

namespace game {

class AdsCaller_Kiv;

class AssignAdIds_Kiv : public engine::Behaviour {
 public:
  bool TestingInEditor = false;
  static int adsCounter;
  static engine::Ref<AssignAdIds_Kiv> instance;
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
  static std::string _lovinid;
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
  std::string oldDate;
  std::string currentDate;

  static void reflect(engine::TypeBuilder<AssignAdIds_Kiv>& t);

  void awake() override;

  // Banner entry points (see IntitializeAdmobAds_Kiv for the banner itself).
  void ShowBanner();
  void HideBanner();
  void RequestBanner();
  void DestoryBanner();
  // Requests an interstitial for the call-site kind through adCaller.
  void CallInterstitialAd(Adspref adspref, bool oneToOne);

  bool banners_wanted() const { return showBanner == static_cast<int>(ShowBannerEnum::showBanner); }
};

}  // namespace game
