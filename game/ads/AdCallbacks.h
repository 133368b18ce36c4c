#pragma once
// The callback registry of ad results: requesters set these to their own scene object, and the
// ad code sends the result there as a named message.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

// Requester of rewarded videos; its flow is built on top of this registry.
class WatchRewardedVideoAd_Kiv : public engine::Behaviour {
 public:
  // Target of "VideoWatches" and "RewardedVideoFailed".
  static engine::Ref<engine::SceneObject> callBackObject;
};

// Requester of an interstitial shown for a reward.
class InterstitialBasedItemsUnlocking_Kiv : public engine::Behaviour {
 public:
  // Target of "AdWatched".
  static engine::Ref<engine::SceneObject> callBackObjectForInter;
};

// Sends `message` to `target` when it is set (and still exists); nothing, and no log, otherwise.
void send_ad_result(const engine::Ref<engine::SceneObject>& target, std::string_view message);

}  // namespace game
