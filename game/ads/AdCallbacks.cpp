#include "game/ads/AdCallbacks.h"

namespace game {

engine::Ref<engine::SceneObject> WatchRewardedVideoAd_Kiv::callBackObject;
engine::Ref<engine::SceneObject> InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter;

void send_ad_result(const engine::Ref<engine::SceneObject>& target, std::string_view message) {
  if (engine::SceneObject* o = target.get()) o->send_message(message);
}

}  // namespace game
