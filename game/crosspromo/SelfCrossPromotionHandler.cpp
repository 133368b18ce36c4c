/*
 * Fetches the promo descriptor through `refresh_`, then shows the picture of one random item and
 * binds both buttons to its store page. `start` hands `checkForUpdates` and `updateUI` to the
 * shared refresh as callbacks, and `updateUI` is also passed to the descriptor download. An
 * instance with `SplashLoadCrossPromotion` set stops after the picture pass and draws nothing.
 * `_updatesChecked` is static, so one check counts for all instances.
 */
#include "game/crosspromo/SelfCrossPromotionHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/PromoStart.h"
#include "game/crosspromo/SelfCrossPromoUtils.h"

namespace game {

bool SelfCrossPromotionHandler::_updatesChecked = false;

void SelfCrossPromotionHandler::reflect(engine::TypeBuilder<SelfCrossPromotionHandler>& t) {
  t.field("SplashLoadCrossPromotion", &SelfCrossPromotionHandler::SplashLoadCrossPromotion)
      .field("logOn", &SelfCrossPromotionHandler::logOn)
      .field("PromoImage", &SelfCrossPromotionHandler::PromoImage)
      .field("PlayBtn", &SelfCrossPromotionHandler::PlayBtn)
      .field("OkBtn", &SelfCrossPromotionHandler::OkBtn)
      .field("PromoWindow", &SelfCrossPromotionHandler::PromoWindow);
}

void SelfCrossPromotionHandler::start() {
  refresh_.loader = SplashLoadCrossPromotion;
  refresh_.logOn = logOn;
  // Hidden first, so a displaying instance shows no image until `updateUI` has a valid picture for
  // it, even when there is no link and the method returns early.
  if (!SplashLoadCrossPromotion && PromoImage) PromoImage->object().set_active(false);
  const auto link = crosspromo::promo_link(&AssignAdIds_Kiv::loadingScreenLink);
  if (!link) return;
  refresh_.configFileUrl = *link;
  crosspromo::start_refresh(refresh_, *this, [this] { checkForUpdates(); }, [this](bool force) { return updateUI(force); },
                            true);
}

void SelfCrossPromotionHandler::loadConfig() { refresh_.loadConfig(); }

void SelfCrossPromotionHandler::checkForUpdates() {
  // Set before the download starts, so a redraw that runs meanwhile does not start a second check
  // from the end of `updateUI`.
  _updatesChecked = true;
  start_routine(refresh_.DownloadJsonDescriptor([this](bool force) { return updateUI(force); }), "DownloadJsonDescriptor");
}

engine::Routine<> SelfCrossPromotionHandler::updateMoreAppsPage(std::string text) {
  crosspromo::PromoRefresh::UpdateUi redraw = [this](bool force) { return updateUI(force); };
  co_await refresh_.descriptor_update(std::move(text), redraw);
}

engine::Routine<> SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  co_await refresh_.picture_pass(forceReplace);
  if (SplashLoadCrossPromotion || !refresh_._currentDesc) co_return;
  const auto& items = refresh_._currentDesc->Items;
  engine::Sprite picture;
  if (!items.empty()) {
    // The pick is both the index into `Items` and the picture number asked of the cache, so the
    // two must keep the same order.
    randomNumberofApps = engine::Random::range(0, static_cast<int>(items.size()));
    id = items[static_cast<std::size_t>(randomNumberofApps)].Id;
    // When the pick is this very app, no sprite is fetched; `picture` stays invalid and the image
    // is hidden below.
    if (id != crosspromo::own_package_id()) picture = Mirelo::SelfCrossPromo::SelfCrossPromoUtils::GetSprite(randomNumberofApps);
  }
  // Nothing to show (no app, or its picture is missing): the promo stays hidden.
  if (engine::ui::Image* image = PromoImage.get()) {
    image->sprite = picture;
    image->object().set_active(picture.valid());
  }
  for (engine::ui::Button* b : {PlayBtn.get(), OkBtn.get()})
    if (b) {
      // Each redraw may pick another app; without this a click would also open the pages of
      // earlier picks.
      b->on_click.remove_all_listeners();
      if (!id.empty()) b->on_click.add_listener(getBtnAction(id));
    }
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& app_id) {
  return crosspromo::store_action(app_id);
}

}  // namespace game
