/*
 * Shows one randomly drawn app of the descriptor at a time and draws again every ten seconds.
 * start gives the shared refresh helper its address and two callbacks, one to check for a newer
 * descriptor and one to redraw through updateUI. With SplashLoadCrossPromotion set, updateUI makes
 * a single picture pass and ends; otherwise it loops over picture pass, show_random_app and wait.
 * The class-wide _updatesChecked keeps that loop from starting a check on each turn.
 */
#include "game/crosspromo/NativeAdsHandler.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/crosspromo/NativeAdsUtils.h"
#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/PromoStart.h"

namespace game {

bool NativeAdsHandler::_updatesChecked = false;

namespace {
constexpr double rotate_seconds = 10;
}

void NativeAdsHandler::reflect(engine::TypeBuilder<NativeAdsHandler>& t) {
  t.field("SplashLoadCrossPromotion", &NativeAdsHandler::SplashLoadCrossPromotion)
      .field("logOn", &NativeAdsHandler::logOn)
      .field("PromoImage", &NativeAdsHandler::PromoImage)
      .field("PlayBtn", &NativeAdsHandler::PlayBtn);
}

void NativeAdsHandler::start() {
  refresh_.loader = SplashLoadCrossPromotion;
  refresh_.logOn = logOn;
  // Hidden until show_random_app has a valid picture for it; without a link start returns below
  // and the image stays hidden.
  if (!SplashLoadCrossPromotion && PromoImage) PromoImage->object().set_active(false);
  const auto link = crosspromo::promo_link(&AssignAdIds_Kiv::nativeAdsLink);
  if (!link) return;
  refresh_.configFileUrl = *link;
  crosspromo::start_refresh(refresh_, *this, [this] { checkForUpdates(); }, [this](bool force) { return updateUI(force); },
                            true);
}

void NativeAdsHandler::loadConfig() { refresh_.loadConfig(); }

void NativeAdsHandler::checkForUpdates() {
  _updatesChecked = true;
  start_routine(refresh_.DownloadJsonDescriptor([this](bool force) { return updateUI(force); }), "DownloadJsonDescriptor");
}

engine::Routine<> NativeAdsHandler::updateNativeAds(std::string text) {
  crosspromo::PromoRefresh::UpdateUi redraw = [this](bool force) { return updateUI(force); };
  co_await refresh_.descriptor_update(std::move(text), redraw);
}

// Needs a descriptor in _currentDesc, which updateUI tests just before the call.
void NativeAdsHandler::show_random_app() {
  const auto& items = refresh_._currentDesc->Items;
  engine::Sprite picture;
  if (!items.empty()) {
    randomNumberofApps = engine::Random::range(0, static_cast<int>(items.size()));
    id = items[static_cast<std::size_t>(randomNumberofApps)].Id;
    // The picture is looked up by the item's place in the list. When the draw lands on this very
    // app no picture is fetched and no second draw is made, so that turn goes by without a promo.
    if (id != crosspromo::own_package_id()) picture = Mirelo::SelfCrossPromo::NativeAdsUtils::GetSprite(randomNumberofApps);
  }
  if (engine::ui::Image* image = PromoImage.get()) {
    image->sprite = picture;
    image->object().set_active(picture.valid());
  }
  if (engine::ui::Button* b = PlayBtn.get()) {
    // Without this, listeners from earlier turns would pile up and one click would run the actions
    // of several apps.
    b->on_click.remove_all_listeners();
    if (!id.empty()) b->on_click.add_listener(getBtnAction(id));
  }
}

engine::Routine<> NativeAdsHandler::updateUI(bool forceReplace) {
  if (SplashLoadCrossPromotion) {
    co_await refresh_.picture_pass(forceReplace);
    co_return;
  }
  // One rotation at a time: a newer descriptor's rotation takes over from the one started with the scene.
  if (forceReplace) stop_routine("updateUI");
  // A separate copy, because forceReplace must keep its value for the test further down while this
  // one is cleared after the first pass.
  bool force = forceReplace;
  for (;;) {
    co_await refresh_.picture_pass(force);
    // Only the first pass after a newer descriptor fetches every picture again.
    force = false;
    if (!refresh_._currentDesc) co_return;
    show_random_app();
    // A forced rotation never starts a check. An unforced one does so only while the flag is
    // clear, and since checkForUpdates sets it at once, later turns skip this.
    if (!forceReplace && !_updatesChecked) checkForUpdates();
    co_await engine::seconds(rotate_seconds);
  }
}

std::function<void()> NativeAdsHandler::getBtnAction(const std::string& app_id) { return crosspromo::store_action(app_id); }

}  // namespace game
