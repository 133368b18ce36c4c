/*
 * Tries the networks one by one from the buttons of a test panel. The calls go around the request
 * flow and its fallback chains, so no rewarded request is opened here and no callback object is
 * set. A Velto rewarded video reports back to the panel's label; the other show calls pass no
 * callback.
 */
#include "game/ads/test.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/IntitializeAdmobAds_Kiv.h"

namespace game {
namespace {
using services::ads::VeltoResult;
// Needs a live AdMob behaviour, because the instance is used without a test.
IntitializeAdmobAds_Kiv& admob() { return *IntitializeAdmobAds_Kiv::_instance; }
}  // namespace

void test::reflect(engine::TypeBuilder<test>& t) {
  t.field("ext", &test::ext).field("adCaller", &test::adCaller);
  t.op("TestInterstitial", &test::TestInterstitial)
      .op("interadmob", &test::interadmob)
      .op("rewardAdmob", &test::rewardAdmob)
      .op("CallBaner", &test::CallBaner)
      .op("CallApplovinInt", &test::CallApplovinInt)
      .op("CallApplovinRew", &test::CallApplovinRew)
      .op("veltoAds", &test::veltoAds)
      .op("veltoReard", &test::veltoReard)
      .op("Kivinterstitial", &test::Kivinterstitial);
}

void test::note(const std::string& text) {
  // The label is optional; without one the text is dropped.
  if (engine::ui::Text* t = ext.get()) t->set_text(text);
}

void test::TestInterstitial() {
  engine::SceneObject& caller = *adCaller;
  caller.set_active(!caller.active_self());
  // Read after the switch, so the text names the new state: a caller that was on now gives
  // "Interstitial caller off".
  note(caller.active_self() ? "Interstitial caller on" : "Interstitial caller off");
}

void test::interadmob() {
  if (admob().HasAdmobInterstialAvaible()) admob().ShowAdmobInterstialAd();
}

void test::rewardAdmob() {
  if (admob().HasRewardedAvaiable()) admob().ShowRewardedAds();
}

void test::CallBaner() { admob().ShowBanner(); }

void test::CallApplovinInt() {
  if (adnet::applovin().has_preloaded_interstitial()) adnet::applovin().show_interstitial();
}

void test::CallApplovinRew() {
  if (adnet::applovin().is_rewarded_interstitial_ready()) adnet::applovin().show_rewarded_interstitial();
}

void test::veltoAds() {
  // Asks for Velto's default placement, unlike the rewarded button below, which names its
  // placement in both calls.
  if (adnet::velto().is_ready()) adnet::velto().show();
}

void test::veltoReard() {
  if (!adnet::velto().is_ready(services::ads::velto_rewarded_placement)) return;
  // The result may come after this panel is gone; the reference is then null and nothing is
  // written.
  engine::Ref<test> self(this);
  adnet::velto().show(services::ads::velto_rewarded_placement, [self](VeltoResult result) {
    if (auto* me = self.get()) me->AdCallbackhanler(result);
  });
}

void test::Kivinterstitial() {}

void test::AdCallbackhanler(VeltoResult result) {
  // Any result other than failed or skipped counts as finished. The text is all that happens here;
  // no reward is paid out.
  const char* line = result == VeltoResult::failed    ? "Ad failed"
                     : result == VeltoResult::skipped ? "Ad Skipped"
                                                      : "Ad Finished. Rewarding player...";
  engine::log::info(line);
  note(line);
}

}  // namespace game
