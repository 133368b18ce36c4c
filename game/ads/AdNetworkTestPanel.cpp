/*
 * Backs the buttons of an ad test panel, which go straight to a network without the connectivity
 * check or fallback chains of AdsCaller_Kiv. AdMob is reached through the shared AdMobAdapter,
 * AppLovin and Velto through the adnet helpers at the moment of the press. The Velto rewarded
 * button gets an answer later through a callback, which ends in the log and the panel's text.
 */
#include "game/ads/AdNetworkTestPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdMobAdapter.h"

namespace game {
namespace {
using services::ads::VeltoResult;
// AdMobAdapter::_instance must already point to a live adapter, because the reference is taken
// without a check.
AdMobAdapter& admob() { return **AdMobAdapter::_instance; }
}  // namespace

void AdNetworkTestPanel::reflect(engine::TypeBuilder<AdNetworkTestPanel>& t) {
  t.field("ext", &AdNetworkTestPanel::ext).field("adCaller", &AdNetworkTestPanel::adCaller);
  t.op("TestInterstitial", &AdNetworkTestPanel::TestInterstitial)
      .op("interadmob", &AdNetworkTestPanel::interadmob)
      .op("rewardAdmob", &AdNetworkTestPanel::rewardAdmob)
      .op("CallBaner", &AdNetworkTestPanel::CallBaner)
      .op("CallApplovinInt", &AdNetworkTestPanel::CallApplovinInt)
      .op("CallApplovinRew", &AdNetworkTestPanel::CallApplovinRew)
      .op("veltoAds", &AdNetworkTestPanel::veltoAds)
      .op("veltoReard", &AdNetworkTestPanel::veltoReard)
      .op("Kivinterstitial", &AdNetworkTestPanel::Kivinterstitial);
}

// A panel without a text assigned just drops the message.
void AdNetworkTestPanel::note(const std::string& text) {
  if (engine::ui::Text* t = ext.get()) t->set_text(text);
}

void AdNetworkTestPanel::TestInterstitial() {
  engine::SceneObject& caller = *adCaller;
  caller.set_active(!caller.active_self());
  note(caller.active_self() ? "Interstitial caller on" : "Interstitial caller off");
}

void AdNetworkTestPanel::interadmob() {
  if (admob().HasAdmobInterstialAvaible()) admob().ShowAdmobInterstialAd();
}

void AdNetworkTestPanel::rewardAdmob() {
  if (admob().HasRewardedAvaiable()) admob().ShowRewardedAds();
}

void AdNetworkTestPanel::CallBaner() { admob().ShowBanner(); }

void AdNetworkTestPanel::CallApplovinInt() {
  if (adnet::applovin().has_preloaded_interstitial()) adnet::applovin().show_interstitial();
}

void AdNetworkTestPanel::CallApplovinRew() {
  if (adnet::applovin().is_rewarded_interstitial_ready()) adnet::applovin().show_rewarded_interstitial();
}

void AdNetworkTestPanel::veltoAds() {
  if (adnet::velto().is_ready()) adnet::velto().show();
}

void AdNetworkTestPanel::veltoReard() {
  if (!adnet::velto().is_ready(services::ads::velto_rewarded_placement)) return;
  // The result arrives after this method has returned, when the panel may be gone. The callback
  // therefore holds a Ref and looks the panel up again instead of capturing this.
  engine::Ref<AdNetworkTestPanel> self(this);
  adnet::velto().show(services::ads::velto_rewarded_placement, [self](VeltoResult result) {
    if (auto* me = self.get()) me->AdCallbackhanler(result);
  });
}

void AdNetworkTestPanel::Kivinterstitial() {}

// A result other than failed or skipped counts as finished. The line is shown and logged, but no
// reward is granted here.
void AdNetworkTestPanel::AdCallbackhanler(VeltoResult result) {
  const char* line = result == VeltoResult::failed    ? "Ad failed"
                     : result == VeltoResult::skipped ? "Ad Skipped"
                                                      : "Ad Finished. Rewarding player...";
  engine::log::info(line);
  note(line);
}

}  // namespace game
