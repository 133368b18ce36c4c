#pragma once
// The popup that asks before a rewarded video plays: its button starts the video. It hides itself
// when its scene starts and sits in the middle of its canvas whenever it opens.

#include "engine/core/Registry.h"

namespace game {

class WatchRewardedVideoAd_Kiv;

class RewardedVideoConfirmationPopup_Kiv : public engine::Behaviour {
 public:
  engine::Ref<WatchRewardedVideoAd_Kiv> watchVideoScript;  // found on first use when not set

  static void reflect(engine::TypeBuilder<RewardedVideoConfirmationPopup_Kiv>& t);
  void on_enable() override;
  void start() override;

  void ShowRewardedAd();
  // The popup's "no thanks": closes it without asking for a video.
  void Close();
};

}  // namespace game
