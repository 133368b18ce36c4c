/*
 * Decides which interstitial one call site shows. A request starts in on_enable or
 * CallingAdsThroughAssignIds, passes a connectivity check and comes back in InternetResponce,
 * which picks the static ad or the chain for AdsType. A chain tries networks in a fixed order
 * until one shows an ad. The counters that drive skipping and alternation live in AssignAdIds_Kiv,
 * so call sites share them and that object must exist first.
 */
#include "game/ads/AdsCaller_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/net/Reachability.h"
#include "engine/store/Settings.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"
#include "game/ads/AdMobAdapter.h"
#include "services/Runtime.h"

namespace game {
namespace {

constexpr const char* no_function = "function not set";

// With no remote value the switch reads false, which leads requests to the static AdMob ad.
bool show_ads() { return services::current().remote_settings().get_bool("showAds", false); }
bool reachable() { return engine::net::reachability() != engine::net::Reachability::none; }
AdMobAdapter& admob() { return *AdMobAdapter::_instance; }
services::ads::Velto& velto() { return services::current().velto(); }
services::ads::AppLovin& applovin() { return services::current().applovin(); }

// "AdMob" step of a chain: shows a loaded interstitial; true when it did.
bool try_admob() {
  if (!admob().HasAdmobInterstialAvaible()) return false;
  admob().ShowAdmobInterstialAd();
  return true;
}

// Like the other try_ helpers, this returns true only after asking the network to show, so chains
// can join them with || and stop at the first success.
bool try_velto() {
  if (!velto().is_ready()) return false;
  velto().show();
  return true;
}

bool try_applovin() {
  if (!applovin().has_preloaded_interstitial()) return false;
  applovin().show_interstitial();
  return true;
}

}  // namespace

void AdsCaller_Kiv::reflect(engine::TypeBuilder<AdsCaller_Kiv>& t) {
  t.field("AdsType", &AdsCaller_Kiv::AdsType).field("isSplash", &AdsCaller_Kiv::isSplash).field("oneToOne", &AdsCaller_Kiv::oneToOne);
  t.op("CallingToAds", &AdsCaller_Kiv::CallingToAds)
      .op("CallAds", &AdsCaller_Kiv::CallAds)
      .op("CallStaticAd", &AdsCaller_Kiv::CallStaticAd)
      .op("CallAdsForMainMenu", &AdsCaller_Kiv::CallAdsForMainMenu)
      .op("CallAdsForGamePause", &AdsCaller_Kiv::CallAdsForGamePause)
      .op("CallAdsForGameEnd", &AdsCaller_Kiv::CallAdsForGameEnd)
      .op("CallAdsForSelection", &AdsCaller_Kiv::CallAdsForSelection)
      .op("AdmobAd", &AdsCaller_Kiv::AdmobAd)
      .op("VeltoAd", &AdsCaller_Kiv::VeltoAd)
      .op("LovinAd", &AdsCaller_Kiv::LovinAd)
      .op("IronSourceAd", &AdsCaller_Kiv::IronSourceAd);
  t.hook<engine::Hook::on_enable>(engine::guard_at(no_function));
}

// The answer may come after this call site is destroyed, so the callback keeps a Ref and does
// nothing when the object is gone.
void AdsCaller_Kiv::check_connection() {
  engine::Ref<AdsCaller_Kiv> self(this);
  CheckInternetConnectivity_Kiv::_instance->CheckInternetConnection(
      [self](bool connected, std::shared_ptr<services::PingProbe> ping) {
        if (AdsCaller_Kiv* me = self.get()) me->InternetResponce(connected, std::move(ping));
      });
}

void AdsCaller_Kiv::on_enable() {
  if (isSplash) return;
  // Only the first counted enable can be skipped. The counter rises below even when the ad is
  // skipped or the network is unreachable, so with wantToSkipFirstAd the enable at count 0 shows
  // nothing and the one at count 1 goes ahead.
  const bool skip_first = AssignAdIds_Kiv::adsCounter == 0 && AssignAdIds_Kiv::instance->wantToSkipFirstAd;
  if (!skip_first && reachable()) check_connection();
  ++AssignAdIds_Kiv::adsCounter;
}

void AdsCaller_Kiv::CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne) {
  // With the switch off, the static ad is tried at once, with no connectivity check, and AdsType
  // and oneToOne keep their old values.
  if (!show_ads()) {
    CallStaticAd();
    return;
  }
  oneToOne = tempOneToOne;
  AdsType = static_cast<int>(adspref);
  if (reachable()) check_connection();
}

void AdsCaller_Kiv::InternetResponce(bool resp, std::shared_ptr<services::PingProbe>) {
  if (resp) {
    // The switch is read again because on_enable does not test it before starting the check.
    if (show_ads()) CallingToAds();
    else CallStaticAd();
    // Raised after the ad is chosen, so CallingToAds still sees the old value. It counts answered
    // checks, even if no network had an ad to show.
    ++AssignAdIds_Kiv::instance->interAdsCounter;
  } else if (admob().HasAdmobInterstialAvaible()) {
    // Without a connection, an AdMob interstitial that is already loaded can still be shown.
    admob().ShowAdmobInterstialAd();
  }
}

void AdsCaller_Kiv::CallingToAds() {
  if (AdsType == static_cast<int>(Adspref::JustStatic)) {
    CallStaticAd();
    return;
  }
  // Replaces the configured kind by the parity of the shared counter: 4 gives Menu, 5 gives
  // Selection. JustStatic is tested first so that it is never alternated away.
  if (oneToOne) AdsType = AssignAdIds_Kiv::instance->interAdsCounter % 2;  // 0 Menu, 1 Selection
  CallAds();
}

void AdsCaller_Kiv::CallAds() {
  switch (static_cast<Adspref>(AdsType)) {
    case Adspref::Menu: CallAdsForMainMenu(0); break;
    case Adspref::Selection:
      // The stored sequence, which UpdateAdIds may have written from remote settings, wins over
      // the scene's value.
      CallAdsForSelection(engine::Settings::get_int("selection_ads_sequence", AssignAdIds_Kiv::instance->selection_ads_sequence));
      break;
    case Adspref::GameEnd: CallAdsForGameEnd(0); break;
    case Adspref::GamePause: CallAdsForGamePause(0); break;
    default: break;
  }
}

void AdsCaller_Kiv::CallStaticAd() {
  if (admob().HasAdmobInterstialAvaible()) admob().ShowAdmobInterstialAd();
}

void AdsCaller_Kiv::alternate_video_chain() {
  // Taken by reference, so menu, pause and game-end requests advance one common counter. Starting
  // from 0, the first request sees 1 and leads with AppLovin, the second sees 2 and leads with
  // Velto.
  int& counter = AssignAdIds_Kiv::instance->videoAdsCounter;
  ++counter;
  if (counter % 2 != 0) LovinAd();
  else VeltoAd();
}

void AdsCaller_Kiv::CallAdsForMainMenu(int) { alternate_video_chain(); }
void AdsCaller_Kiv::CallAdsForGamePause(int) { alternate_video_chain(); }
void AdsCaller_Kiv::CallAdsForGameEnd(int) { alternate_video_chain(); }

// The index names the network tried first; a number outside 0 to 3 shows nothing.
void AdsCaller_Kiv::CallAdsForSelection(int sequenceIndex) {
  switch (sequenceIndex) {
    case 0: AdmobAd(); break;
    case 1: VeltoAd(); break;
    case 2: LovinAd(); break;
    case 3: IronSourceAd(); break;
    default: break;
  }
}

void AdsCaller_Kiv::AdmobAd() {
  engine::guarded(*this, no_function, [] {
    if (try_admob() || try_applovin()) return;
    // Reached only when AppLovin had nothing preloaded, so an ad is requested for a later call
    // while Velto fills this one.
    applovin().preload_interstitial();
    try_velto();
  });
}

void AdsCaller_Kiv::VeltoAd() {
  engine::guarded(*this, no_function, [] {
    if (try_velto() || try_admob() || try_applovin()) return;
    applovin().preload_interstitial();
  });
}

void AdsCaller_Kiv::LovinAd() {
  engine::guarded(*this, no_function, [] {
    if (try_applovin()) return;
    // The preload comes before the fallbacks, so it is requested whether or not AdMob or Velto
    // then shows an ad.
    applovin().preload_interstitial();
    if (!try_admob()) try_velto();
  });
}

// Asks AdMob, Velto and AppLovin in that order; sequence number 3 leads here.
void AdsCaller_Kiv::IronSourceAd() {
  engine::guarded(*this, no_function, [] {
    if (try_admob() || try_velto() || try_applovin()) return;
    applovin().preload_interstitial();
  });
}

}  // namespace game
