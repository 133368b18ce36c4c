#include "game/ads/AssignAdIds_Kiv.h"

#include "engine/app/Config.h"
#include "engine/core/FieldOverrides.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsCaller_Kiv.h"
#include "game/ads/IntitializeAdmobAds_Kiv.h"
#include "services/Runtime.h"

namespace game {

int AssignAdIds_Kiv::adsCounter = 0;
engine::Ref<AssignAdIds_Kiv> AssignAdIds_Kiv::instance;
std::string AssignAdIds_Kiv::_lovinid;

void AssignAdIds_Kiv::reflect(engine::TypeBuilder<AssignAdIds_Kiv>& t) {
  t.field("TestingInEditor", &AssignAdIds_Kiv::TestingInEditor)
      .field("adCaller", &AssignAdIds_Kiv::adCaller)
      .field("admobBanner", &AssignAdIds_Kiv::admobBanner)
      .field("admobInterstial", &AssignAdIds_Kiv::admobInterstial)
      .field("admobRewarded", &AssignAdIds_Kiv::admobRewarded)
      .field("adsPosition", &AssignAdIds_Kiv::adsPosition)
      .field("bannerType", &AssignAdIds_Kiv::bannerType)
      .field("showBanner", &AssignAdIds_Kiv::showBanner)
      .field("Kiv_Promotion", &AssignAdIds_Kiv::Kiv_Promotion)
      .field("wantToSkipFirstAd", &AssignAdIds_Kiv::wantToSkipFirstAd)
      .field("veltoId", &AssignAdIds_Kiv::veltoId)
      .field("LovinID", &AssignAdIds_Kiv::LovinID)
      .field("accountName", &AssignAdIds_Kiv::accountName)
      .field("videoClipAccount", &AssignAdIds_Kiv::videoClipAccount)
      .field("accountIcon", &AssignAdIds_Kiv::accountIcon)
      .field("moreGames", &AssignAdIds_Kiv::moreGames)
      .field("privacypolicy", &AssignAdIds_Kiv::privacypolicy)
      .field("nativeAdsLink", &AssignAdIds_Kiv::nativeAdsLink)
      .field("loadingScreenLink", &AssignAdIds_Kiv::loadingScreenLink)
      .field("gifAdsDropboxLink", &AssignAdIds_Kiv::gifAdsDropboxLink)
      .field("textToShare", &AssignAdIds_Kiv::textToShare)
      .field("pause_ads_sequence", &AssignAdIds_Kiv::pause_ads_sequence)
      .field("menu_ads_sequence", &AssignAdIds_Kiv::menu_ads_sequence)
      .field("gameEnd_ads_sequence", &AssignAdIds_Kiv::gameEnd_ads_sequence)
      .field("selection_ads_sequence", &AssignAdIds_Kiv::selection_ads_sequence)
      .field("rewarded_ads_sequence", &AssignAdIds_Kiv::rewarded_ads_sequence)
      .field("interAdsCounter", &AssignAdIds_Kiv::interAdsCounter)
      .field("videoAdsCounter", &AssignAdIds_Kiv::videoAdsCounter);
  t.op("ShowBanner", &AssignAdIds_Kiv::ShowBanner)
      .op("HideBanner", &AssignAdIds_Kiv::HideBanner)
      .op("RequestBanner", &AssignAdIds_Kiv::RequestBanner)
      .op("DestoryBanner", &AssignAdIds_Kiv::DestoryBanner);
}

void AssignAdIds_Kiv::awake() {
  instance = this;
  adsCounter = 0;
  engine::dont_destroy_on_load(&object());
  // Addresses and identifiers are settings: --config may override any scene value of the hub.
  const auto& overrides = engine::Config::section("AssignAdIds_Kiv");
  if (!overrides.empty()) engine::apply_field_overrides(*this, overrides);
  _lovinid = LovinID;
  if (services::running())
    if (auto page = services::current().links().own_store_page()) rates_us = *page;
}

namespace {

// A banner the hub may show: created and not destroyed since.
bool banner_exists() { return IntitializeAdmobAds_Kiv::bannerView && !IntitializeAdmobAds_Kiv::bannerDestroyed; }

IntitializeAdmobAds_Kiv& adapter() { return *IntitializeAdmobAds_Kiv::_instance; }

}  // namespace

void AssignAdIds_Kiv::ShowBanner() {
  if (banner_exists()) {
    if (banners_wanted()) {
      engine::log::info("attempting to call the base function");
      adapter().ShowBanner();
    } else {
      adapter().DestoryBanner();
    }
    return;
  }
  engine::log::info("banner view is null ");
  adapter().RequestBanner();
}

void AssignAdIds_Kiv::HideBanner() {
  if (!banner_exists()) return;
  if (banners_wanted()) adapter().HideBanner();
  else adapter().DestoryBanner();
}

void AssignAdIds_Kiv::RequestBanner() {
  if (banner_exists()) {
    if (banners_wanted()) adapter().ShowBanner();
    return;
  }
  if (banners_wanted()) adapter().RequestBanner();
}

void AssignAdIds_Kiv::DestoryBanner() {
  if (banner_exists()) adapter().DestoryBanner();
}

void AssignAdIds_Kiv::CallInterstitialAd(Adspref adspref, bool oneToOne) {
  adCaller->CallingAdsThroughAssignIds(adspref, oneToOne);
}

}  // namespace game
