#pragma once
// The callback registry of ad results: requesters set the registry entries (in
// WatchRewardedVideoAd_Kiv and InterstitialBasedItemsUnlocking_Kiv) to their own scene object, and
// the ad code sends the result there as a named message.
//
// A rewarded request ends with exactly one answer: the flow itself (no network, no video) or the
// network whose video it put on screen may give it, and only once. Later events of that video
// (its closing after the reward) and load results of other networks answer nothing.

#include <string_view>

#include "engine/core/SceneObject.h"
#include "game/ads/InterstitialBasedItemsUnlocking_Kiv.h"
#include "game/ads/WatchRewardedVideoAd_Kiv.h"

namespace game {

// Sends `message` to `target` when it is set (and still exists); nothing, and no log, otherwise.
void send_ad_result(const engine::Ref<engine::SceneObject>& target, std::string_view message);

// Who may still answer the rewarded request in flight.
enum class RewardedSource { none, flow, admob, applovin, velto };

// A rewarded request starts: until it is answered, the flow may answer it.
void begin_rewarded_request();
// `network`'s video is on screen for the request; from now on only that network answers it.
void rewarded_shown_by(RewardedSource network);
// Ends the request without an answer (a skipped video).
void end_rewarded_request();
RewardedSource rewarded_waiting_for();
// Sends "VideoWatches" or "RewardedVideoFailed" to WatchRewardedVideoAd_Kiv::callBackObject when
// the request waits for `source`'s answer, and ends the request; otherwise drops it.
void send_rewarded_result(RewardedSource source, std::string_view message);

}  // namespace game
