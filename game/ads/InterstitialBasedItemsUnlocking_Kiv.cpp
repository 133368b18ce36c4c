/*
 * Shows an interstitial in exchange for an unlock, trying AdMob, Velto and AppLovin in an order
 * that depends on connectivity, settings and counters. CallAdToUnockItem starts a ping,
 * InternetResponce picks a route from its result, and each route walks the try_ helpers until one
 * network has an ad ready. A helper returns false without side effects when its network has
 * nothing to show, which is what lets the routes chain them. The Velto result comes back through
 * AdCallbackhanler, which sends "AdWatched" to callBackObjectForInter, so that target must be set
 * before the request.
 */
#include "game/ads/InterstitialBasedItemsUnlocking_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"
#include "game/ads/AdMobAdapter.h"

namespace game {

engine::PerRuntime<engine::Ref<InterstitialBasedItemsUnlocking_Kiv>> InterstitialBasedItemsUnlocking_Kiv::instance;
engine::PerRuntime<bool> InterstitialBasedItemsUnlocking_Kiv::oneToOne{false};

namespace {
using services::ads::VeltoResult;
AdMobAdapter& admob() { return **AdMobAdapter::_instance; }
}  // namespace

void InterstitialBasedItemsUnlocking_Kiv::reflect(engine::TypeBuilder<InterstitialBasedItemsUnlocking_Kiv>& t) {
  t.field("videoInterstitialCounter", &InterstitialBasedItemsUnlocking_Kiv::videoInterstitialCounter);
  t.op("CallAdToUnockItem", &InterstitialBasedItemsUnlocking_Kiv::CallAdToUnockItem)
      .op("CallingToAds", &InterstitialBasedItemsUnlocking_Kiv::CallingToAds)
      .op("AdmobAdStatic", &InterstitialBasedItemsUnlocking_Kiv::AdmobAdStatic)
      .op("AdmobAd", &InterstitialBasedItemsUnlocking_Kiv::AdmobAd)
      .op("VeltoAds", &InterstitialBasedItemsUnlocking_Kiv::VeltoAds)
      .op("Applovin", &InterstitialBasedItemsUnlocking_Kiv::Applovin);
}

// The first instance wins: a duplicate destroys itself and returns before it can overwrite the
// shared reference.
void InterstitialBasedItemsUnlocking_Kiv::awake() {
  if (*instance && instance->get() != this) {
    engine::destroy(this);
    return;
  }
  instance = this;
}

void InterstitialBasedItemsUnlocking_Kiv::CallAdToUnockItem() {
  engine::guarded(*this, adnet::no_function, [this] {
    if (!adnet::reachable()) {
      adnet::long_toast("Sorry,No Internet Connection");
      return;
    }
    // The ping answers some frames later, when this behaviour may already be destroyed, so the
    // callback holds a Ref and checks it instead of capturing this.
    engine::Ref<InterstitialBasedItemsUnlocking_Kiv> self(this);
    (*CheckInternetConnectivity_Kiv::_instance)->CheckInternetConnection(
        [self](bool connected, std::shared_ptr<services::PingProbe> ping) {
          if (auto* me = self.get()) me->InternetResponce(connected, std::move(ping));
        });
  });
}

// A fast answer with ads switched on takes the full choice of networks. A fast answer with ads
// switched off, or a slow or failed ping, tries AdMob alone.
void InterstitialBasedItemsUnlocking_Kiv::InternetResponce(bool resp, std::shared_ptr<services::PingProbe>) {
  if (resp && adnet::show_ads()) CallingToAds();
  else if (resp) AdmobAdStatic();
  else try_admob();
}

void InterstitialBasedItemsUnlocking_Kiv::AdmobAdStatic() {
  engine::guarded(*this, adnet::no_function, [this] { try_admob(); });
}

// AdMob leads unless oneToOne is set and the hub's interAdsCounter is even; with the hub's initial
// count of 1 it leads. Otherwise videoInterstitialCounter alternates the leader: 0 starts with
// AppLovin, 1 with Velto, 2 with AppLovin again. The counter advances per attempt, whether or not
// an ad appeared, and stays put on the AdMob branch.
void InterstitialBasedItemsUnlocking_Kiv::CallingToAds() {
  if (!*oneToOne || (*AssignAdIds_Kiv::instance)->interAdsCounter % 2 != 0) {
    AdmobAd();
    return;
  }
  if (videoInterstitialCounter % 2 != 0) VeltoAds();
  else Applovin();
  ++videoInterstitialCounter;
}

bool InterstitialBasedItemsUnlocking_Kiv::try_admob() {
  if (!admob().HasAdmobInterstialAvaible()) return false;
  admob().ShowAdmobInterstialAd();
  return true;
}

// Velto is the one network here that is given a result callback; the AdMob and AppLovin helpers
// only start the show.
bool InterstitialBasedItemsUnlocking_Kiv::try_velto() {
  if (!adnet::velto().is_ready()) return false;
  engine::Ref<InterstitialBasedItemsUnlocking_Kiv> self(this);
  adnet::velto().show([self](VeltoResult result) {
    if (auto* me = self.get()) me->AdCallbackhanler(result);
  });
  return true;
}

bool InterstitialBasedItemsUnlocking_Kiv::try_applovin() {
  if (!adnet::applovin().has_preloaded_interstitial()) return false;
  adnet::applovin().show_interstitial();
  return true;
}

void InterstitialBasedItemsUnlocking_Kiv::AdmobAd() {
  engine::guarded(*this, adnet::no_function, [this] {
    // Short-circuit evaluation stops at the first network that shows something, so one call never
    // starts two ads. The preload below is reached only when all three had nothing, and prepares
    // AppLovin for a later request.
    if (try_admob() || try_velto() || try_applovin()) return;
    adnet::applovin().preload_interstitial();
  });
}

void InterstitialBasedItemsUnlocking_Kiv::VeltoAds() {
  engine::guarded(*this, adnet::no_function, [this] {
    if (try_velto() || try_applovin()) return;
    // AppLovin was just found empty, so it is refilled even if AdMob then fills this request.
    adnet::applovin().preload_interstitial();
    try_admob();
  });
}

void InterstitialBasedItemsUnlocking_Kiv::Applovin() {
  engine::guarded(*this, adnet::no_function, [this] {
    if (try_applovin()) return;
    adnet::applovin().preload_interstitial();
    if (!try_velto()) try_admob();
  });
}

void InterstitialBasedItemsUnlocking_Kiv::AdCallbackhanler(VeltoResult result) {
  engine::guarded(*this, adnet::no_function, [result] {
    adnet::long_toast("In Velto Ad Interstial Call Back");
    // A skipped ad earns the reward just like a finished one; any other result sends nothing.
    if (result == VeltoResult::skipped || result == VeltoResult::finished) {
      engine::log::info("Ad Finished. inter player...");
      send_ad_result(callBackObjectForInter, "AdWatched");
    }
  });
}

}  // namespace game
