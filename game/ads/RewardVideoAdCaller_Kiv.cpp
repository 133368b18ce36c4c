/*
 * Turns a press on a reward button into a rewarded-video request and the outcome into scene
 * actions. Both entry operations go through request, which checks the network and the running
 * WatchRewardedVideoAd_Kiv, then registers this object as callBackObject. The outcome arrives
 * later as VideoWatches or RewardedVideoFailed, while failures found before the request invoke the
 * failure actions at once.
 */
#include "game/ads/RewardVideoAdCaller_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/WatchRewardedVideoAd_Kiv.h"
#include "game/rewards/star_gotopos.h"

namespace game {

void RewardVideoAdCaller_Kiv::reflect(engine::TypeBuilder<RewardVideoAdCaller_Kiv>& t) {
  t.field("showPopup", &RewardVideoAdCaller_Kiv::showPopup)
      .field("confirmationPopup", &RewardVideoAdCaller_Kiv::confirmationPopup)
      .field("RewardInteger", &RewardVideoAdCaller_Kiv::RewardInteger)
      .field("OnWatchVideoSuccess", &RewardVideoAdCaller_Kiv::OnWatchVideoSuccess)
      .field("OnWatchVideoFailed", &RewardVideoAdCaller_Kiv::OnWatchVideoFailed);
  t.op("CallRewardedVideo", &RewardVideoAdCaller_Kiv::CallRewardedVideo, engine::guard_at(adnet::no_function))
      .op("CallRewardedVideoLovin", &RewardVideoAdCaller_Kiv::CallRewardedVideoLovin, engine::guard_at(adnet::no_function))
      .op("VideoWatches", &RewardVideoAdCaller_Kiv::VideoWatches, engine::guard_at(adnet::no_function))
      .op("RewardedVideoFailed", &RewardVideoAdCaller_Kiv::RewardedVideoFailed);
}

void RewardVideoAdCaller_Kiv::CallRewardedVideo() { request(false); }

void RewardVideoAdCaller_Kiv::CallRewardedVideoLovin() { request(true); }

void RewardVideoAdCaller_Kiv::request(bool lovin_first) {
  if (!adnet::reachable()) {
    adnet::long_toast("No, Network Available");
    OnWatchVideoFailed.invoke();
    return;
  }
  WatchRewardedVideoAd_Kiv* flow = WatchRewardedVideoAd_Kiv::instance.get();
  if (!flow) {
    // Without the request logic (a scene opened on its own) the button still answers the child.
    engine::log::warning("No rewarded-video request logic is running; the reward button fails");
    OnWatchVideoFailed.invoke();
    return;
  }
  // Set before any branch, because the popup path starts the video later and its result must still
  // find this button's object.
  WatchRewardedVideoAd_Kiv::callBackObject = &object();
  // The popup takes precedence over lovin_first: its own button calls CallRewardedAd, so with
  // showPopup set both entry operations lead to the same request.
  if (showPopup) {
    confirmationPopup->set_active(true);
  } else if (lovin_first) {
    begin_rewarded_request();
    flow->CallRewardedAdPerLovin();
  } else {
    flow->CallRewardedAd();
  }
}

// The scene's success actions run first, then the star for RewardInteger 0, and the popup closes
// last. A missing flying_star object or component costs only the star and a warning; the success
// actions have already run.
void RewardVideoAdCaller_Kiv::VideoWatches() {
  OnWatchVideoSuccess.invoke();
  if (RewardInteger == 0) {
    engine::SceneObject* flying = engine::SceneObject::find("flying_star");
    if (star_gotopos* star = flying ? flying->get_component<star_gotopos>() : nullptr) {
      star->flyingstar_press();
    } else {
      engine::log::warning("A watched video has no flying star to release in this scene");
    }
  }
  if (showPopup) confirmationPopup->set_active(false);
}

// Leaves the confirmation popup as it is; only a watched video closes it from this class.
void RewardVideoAdCaller_Kiv::RewardedVideoFailed() { OnWatchVideoFailed.invoke(); }

}  // namespace game
