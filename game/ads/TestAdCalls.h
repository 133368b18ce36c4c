#pragma once
// The ad test panel's framework buttons: banner, AdMob interstitial and the game-end chain through
// the game's own entry points (with toasts), a test reward total ("Score"), and a plain share.

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace game {

class TestAdCalls : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> RewardedText;
  int testInt = 0;

  static constexpr int reward_step = 300;

  static void reflect(engine::TypeBuilder<TestAdCalls>& t);
  void start() override;

  void ShowBanner();
  void InterStitial();
  void VideoAd();
  void AddReward();
  void TakeScreenShotAndShare();
  // Asks for an interstitial watched for a reward (the answer comes back as AdWatched).
  void CallAdToUnockItem();
  // The panel's own answer to an interstitial watched for a reward.
  void AdWatched();

 private:
  engine::Routine<> share_screen();
  void show_score();
};

}  // namespace game
