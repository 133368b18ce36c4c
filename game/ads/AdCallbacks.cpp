/*
 * Tracks, per runtime, who may answer the rewarded request in flight and forwards the one accepted
 * answer to the requester's object. The state goes from none to flow, then to a network once its
 * video shows, and back to none on an answer or a skip.
 */
#include "game/ads/AdCallbacks.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

engine::PerRuntime<engine::Ref<engine::SceneObject>> WatchRewardedVideoAd_Kiv::callBackObject;
engine::PerRuntime<engine::Ref<engine::SceneObject>> InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter;

namespace {
engine::PerRuntime<RewardedSource> waiting{RewardedSource::none};

const char* source_name(RewardedSource s) {
  switch (s) {
    case RewardedSource::none: return "nothing";
    case RewardedSource::flow: return "the request";
    case RewardedSource::admob: return "AdMob";
    case RewardedSource::applovin: return "AppLovin";
    case RewardedSource::velto: return "Velto";
  }
  return "nothing";
}
}  // namespace

void send_ad_result(const engine::Ref<engine::SceneObject>& target, std::string_view message) {
  if (engine::SceneObject* o = target.get()) o->send_message(message);
}

void begin_rewarded_request() { waiting = RewardedSource::flow; }

void rewarded_shown_by(RewardedSource network) { waiting = network; }

void end_rewarded_request() { waiting = RewardedSource::none; }

RewardedSource rewarded_waiting_for() { return *waiting; }

void send_rewarded_result(RewardedSource source, std::string_view message) {
  RewardedSource& w = *waiting;
  // While AppLovin's video is up, a failed AdMob load is dropped, but the flow's own answer still
  // passes.
  const bool answers = w != RewardedSource::none && (source == RewardedSource::flow || source == w);
  if (!answers) {
    engine::log::infof("Rewarded result \"{}\" from {} dropped: no rewarded request waits for it", message,
                       source_name(source));
    return;
  }
  // Cleared before sending, so a request begun while the message is handled is not wiped
  // afterwards.
  w = RewardedSource::none;
  send_ad_result(WatchRewardedVideoAd_Kiv::callBackObject, message);
}

}  // namespace game
