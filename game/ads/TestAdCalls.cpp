/*
 * Drives a test panel that triggers banners, interstitials, the unlock flow, score rewards and
 * screenshot sharing by hand, mostly answering with toasts. The score lives in the "Score"
 * setting, and show_score copies it to the text on start and after each reward. For the unlock
 * flow the panel makes its own object the target, so "AdWatched" comes back here.
 */
#include "game/ads/TestAdCalls.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdsCaller_Kiv.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/AdMobAdapter.h"
#include "game/sharing/ScreenCapture.h"

namespace game {

void TestAdCalls::reflect(engine::TypeBuilder<TestAdCalls>& t) {
  t.field("RewardedText", &TestAdCalls::RewardedText).field("testInt", &TestAdCalls::testInt);
  t.op("ShowBanner", &TestAdCalls::ShowBanner)
      .op("InterStitial", &TestAdCalls::InterStitial)
      .op("VideoAd", &TestAdCalls::VideoAd)
      .op("AddReward", &TestAdCalls::AddReward)
      .op("TakeScreenShotAndShare", &TestAdCalls::TakeScreenShotAndShare)
      .op("CallAdToUnockItem", &TestAdCalls::CallAdToUnockItem)
      .op("AdWatched", &TestAdCalls::AdWatched);
}

void TestAdCalls::start() {
  show_score();
  InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter = &object();
}

// A missing "Score" reads as 0, and a panel without the text simply shows nothing.
void TestAdCalls::show_score() {
  if (engine::ui::Text* text = RewardedText.get()) text->set_text(std::to_string(engine::Settings::get_int("Score", 0)));
}

void TestAdCalls::ShowBanner() {
  engine::log::info("Calling Banner");
  if (AssignAdIds_Kiv* hub = AssignAdIds_Kiv::instance->get()) {
    hub->ShowBanner();
    adnet::long_toast("Calling banner ");
  }
}

// Goes to AdMob directly, with no connectivity check and no fallback network, so the toast tells
// the state of AdMob alone.
void TestAdCalls::InterStitial() {
  AdMobAdapter& admob = **AdMobAdapter::_instance;
  if (!admob.HasAdmobInterstialAvaible()) {
    adnet::long_toast("Admob Inter Not loaded");
    return;
  }
  adnet::long_toast("Calling Admob Inter ");
  admob.ShowAdmobInterstialAd();
}

void TestAdCalls::VideoAd() { (*AssignAdIds_Kiv::instance)->adCaller->CallAdsForGameEnd(1); }

void TestAdCalls::AddReward() {
  // The sum is made in 64 bits because adding in int could overflow before the limit is tested. A
  // score of 2147483647 plus a positive step therefore stays at 2147483647.
  const long long total = static_cast<long long>(engine::Settings::get_int("Score", 0)) + reward_step;
  // The stored total is a 32-bit number; it stops at its largest value instead of wrapping round.
  engine::Settings::set_int("Score", total > INT32_MAX ? INT32_MAX : static_cast<int>(total));
  show_score();
}

void TestAdCalls::CallAdToUnockItem() {
  // Claimed again on each press, since the target is shared and another object may have taken it
  // since start.
  InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter = &object();
  (*InterstitialBasedItemsUnlocking_Kiv::instance)->CallAdToUnockItem();
}

void TestAdCalls::AdWatched() {
  engine::log::info("Test panel: the interstitial for a reward was watched");
  adnet::long_toast("Ad watched");
}

void TestAdCalls::TakeScreenShotAndShare() { start_routine(share_screen(), "share_screen"); }

// Capture, write and share run in that order, and a failed capture or write ends the routine
// before the share sheet opens.
engine::Routine<> TestAdCalls::share_screen() {
  // Waits for the frame to be completely drawn, so the capture holds a whole picture.
  co_await engine::end_of_frame();
  engine::Image image;
  if (!capture_screen(image)) co_return;
  const auto folder = services::current().config().data_dir / "cache";
  // The name is fixed, so each share uses the same path in the cache folder.
  const std::string name = "shared img.png";
  if (!write_picture(image, folder, name)) co_return;
  services::ShareRequest request;
  // The request carries a path rather than pixels, so the file has to exist by now.
  request.files = {(folder / name).string()};
  request.subject = "Subject goes here";
  request.text = "Check My Progress";
  if (!services::current().share_sheet().share(request))
    engine::log::warning("Test panel: the share sheet could not open; the game goes on");
}

}  // namespace game
