/*
 * Supplies the self promotion's profile, check flag, hub address and sprite source to
 * SingleAppPromo, and orders its redraw: pictures first, then the random app, then the update
 * check.
 */
#include "game/crosspromo/SelfCrossPromotionHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/crosspromo/SelfCrossPromoUtils.h"

namespace game {

engine::PerRuntime<bool> SelfCrossPromotionHandler::_updatesChecked{false};

SelfCrossPromotionHandler::SelfCrossPromotionHandler()
    : SingleAppPromo(crosspromo::self_promo_profile, *_updatesChecked, &AssignAdIds_Kiv::loadingScreenLink,
                     &Mirelo::SelfCrossPromo::SelfCrossPromoUtils::GetSprite) {}

void SelfCrossPromotionHandler::reflect(engine::TypeBuilder<SelfCrossPromotionHandler>& t) {
  reflect_app(t);
  t.field("OkBtn", &SelfCrossPromotionHandler::OkBtn).field("PromoWindow", &SelfCrossPromotionHandler::PromoWindow);
}

engine::Routine<> SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  co_await refresh_.picture_pass(forceReplace);
  if (SplashLoadCrossPromotion || !refresh_._currentDesc) co_return;
  show_random_app({PlayBtn.get(), OkBtn.get()});
  // Only a draw from the cache leads on to the check. A forced redraw already comes from a newer
  // descriptor.
  if (!forceReplace && !*_updatesChecked) checkForUpdates();
}

}  // namespace game
