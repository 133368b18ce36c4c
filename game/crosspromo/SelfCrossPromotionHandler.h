#pragma once
// The self cross-promotion: the picture of one randomly chosen app of the maker's, with a Play and
// an OK button that both open its store page. The loader instance only fetches and caches.

#include <string>

#include "engine/core/Registry.h"
#include "game/crosspromo/PromoRefresh.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class SelfCrossPromotionHandler : public engine::Behaviour {
 public:
  using CrossPromoDescriptor = crosspromo::CrossPromoDescriptor;
  using AppItem = crosspromo::AppItem;

  SelfCrossPromotionHandler() : refresh_(crosspromo::self_promo_profile) {}

  bool SplashLoadCrossPromotion = false;
  bool logOn = false;
  engine::Ref<engine::ui::Image> PromoImage;
  engine::Ref<engine::ui::Button> PlayBtn;
  engine::Ref<engine::ui::Button> OkBtn;
  engine::Ref<engine::SceneObject> PromoWindow;
  static bool _updatesChecked;
  int randomNumberofApps = 0;
  std::string id;

  static void reflect(engine::TypeBuilder<SelfCrossPromotionHandler>& t);
  void start() override;

  const std::string& configFileUrl() const { return refresh_.configFileUrl; }
  const std::optional<CrossPromoDescriptor>& _currentDesc() const { return refresh_._currentDesc; }

  void loadConfig();
  void checkForUpdates();
  engine::Routine<> updateMoreAppsPage(std::string text);
  engine::Routine<> updateUI(bool forceReplace);
  std::function<void()> getBtnAction(const std::string& app_id);

 private:
  crosspromo::PromoRefresh refresh_;
};

}  // namespace game
