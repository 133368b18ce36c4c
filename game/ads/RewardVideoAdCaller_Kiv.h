#pragma once
// A reward button: it registers its object for the rewarded results, asks for confirmation in a
// popup when wanted, and turns "VideoWatches" and "RewardedVideoFailed" into the scene's success
// and failure actions (and a star for RewardInteger 0).

#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace game {

class RewardVideoAdCaller_Kiv : public engine::Behaviour {
 public:
  bool showPopup = false;
  engine::Ref<engine::SceneObject> confirmationPopup;
  int RewardInteger = 0;  // 0: a watched video also releases a star
  engine::Event<> OnWatchVideoSuccess;
  engine::Event<> OnWatchVideoFailed;

  static void reflect(engine::TypeBuilder<RewardVideoAdCaller_Kiv>& t);

  void CallRewardedVideo();
  void CallRewardedVideoLovin();
  void VideoWatches();
  void RewardedVideoFailed();

 private:
  void request(bool lovin_first);
};

}  // namespace game
