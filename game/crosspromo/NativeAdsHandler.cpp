#include "game/crosspromo/NativeAdsHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/crosspromo/NativeAdsUtils.h"

namespace game {

engine::PerRuntime<bool> NativeAdsHandler::_updatesChecked{false};

namespace {
constexpr double rotate_seconds = 10;
}

NativeAdsHandler::NativeAdsHandler()
    : SingleAppPromo(crosspromo::native_ads_profile, *_updatesChecked, &AssignAdIds_Kiv::nativeAdsLink,
                     &Mirelo::SelfCrossPromo::NativeAdsUtils::GetSprite) {}

void NativeAdsHandler::reflect(engine::TypeBuilder<NativeAdsHandler>& t) { reflect_app(t); }

engine::Routine<> NativeAdsHandler::updateUI(bool forceReplace) {
  if (SplashLoadCrossPromotion) {
    co_await refresh_.picture_pass(forceReplace);
    co_return;
  }
  // One rotation at a time: a newer descriptor's rotation takes over from the one started with the scene.
  if (forceReplace) stop_routine("updateUI");
  bool force = forceReplace;
  for (;;) {
    co_await refresh_.picture_pass(force);
    // Only the first pass after a newer descriptor fetches every picture again.
    force = false;
    if (!refresh_._currentDesc) co_return;
    show_random_app({PlayBtn.get()});
    if (!forceReplace && !*_updatesChecked) checkForUpdates();
    co_await engine::seconds(rotate_seconds);
  }
}

}  // namespace game
