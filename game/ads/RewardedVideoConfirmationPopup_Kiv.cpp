/*
 * Asks for confirmation before a rewarded video: opening centres the popup, its button forwards to
 * WatchRewardedVideoAd_Kiv, and Close hides it without a request.
 */
#include "game/ads/RewardedVideoConfirmationPopup_Kiv.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/ads/AdPanels.h"
#include "game/ads/WatchRewardedVideoAd_Kiv.h"

namespace game {

void RewardedVideoConfirmationPopup_Kiv::reflect(engine::TypeBuilder<RewardedVideoConfirmationPopup_Kiv>& t) {
  t.field("watchVideoScript", &RewardedVideoConfirmationPopup_Kiv::watchVideoScript);
  t.op("ShowRewardedAd", &RewardedVideoConfirmationPopup_Kiv::ShowRewardedAd, engine::guard)
      .op("Close", &RewardedVideoConfirmationPopup_Kiv::Close);
}

// Runs on each activation, so the popup is centred again every time it opens.
void RewardedVideoConfirmationPopup_Kiv::on_enable() { centre_on_canvas(object()); }

void RewardedVideoConfirmationPopup_Kiv::start() {
  engine::log::info("Going to Deactive Object");
  object().set_active(false);
}

void RewardedVideoConfirmationPopup_Kiv::ShowRewardedAd() {
  // The lookup result is kept in the field, so the scene is searched only while no script is set.
  // The popup stays open after the request.
  if (!watchVideoScript) watchVideoScript = engine::SceneObject::find_object_of_type<WatchRewardedVideoAd_Kiv>();
  watchVideoScript->CallRewardedAd();
}

void RewardedVideoConfirmationPopup_Kiv::Close() { object().set_active(false); }

}  // namespace game
