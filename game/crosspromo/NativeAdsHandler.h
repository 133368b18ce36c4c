#pragma once
// The rotating promo: the picture of another randomly chosen app of the maker's every 10 s, with
// a Play button that opens its store page. The loader instance only fetches and caches.

#include <string>

#include "engine/core/Registry.h"
#include "game/crosspromo/PromoRefresh.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class NativeAdsHandler : public engine::Behaviour {
 public:
  using CrossPromoDescriptor = crosspromo::CrossPromoDescriptor;
  using AppItem = crosspromo::AppItem;

  NativeAdsHandler() : refresh_(crosspromo::native_ads_profile) {}

  bool SplashLoadCrossPromotion = false;
  bool logOn = false;
  engine::Ref<engine::ui::Image> PromoImage;
  engine::Ref<engine::ui::Button> PlayBtn;
  static bool _updatesChecked;
  int randomNumberofApps = 0;
  std::string id;

  static void reflect(engine::TypeBuilder<NativeAdsHandler>& t);
  void start() override;

  const std::optional<CrossPromoDescriptor>& _currentDesc() const { return refresh_._currentDesc; }

  void loadConfig();
  void checkForUpdates();
  engine::Routine<> updateNativeAds(std::string text);
  engine::Routine<> updateUI(bool forceReplace);
  std::function<void()> getBtnAction(const std::string& app_id);

 private:
  void show_random_app();
  crosspromo::PromoRefresh refresh_;
};

}  // namespace game
