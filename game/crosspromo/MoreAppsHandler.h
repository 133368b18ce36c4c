#pragma once
// The more-apps page: its configured rows first, then one row per app of the cached descriptor.
// Its descriptor has no address of its own, so only a cache put in place by other means fills it.

#include <string>

#include "engine/core/Registry.h"
#include "game/crosspromo/PromoRefresh.h"

namespace engine::ui {
class Button;
}

namespace game {

class MoreAppsHandler : public engine::Behaviour {
 public:
  using MoreAppsDescriptor = crosspromo::CrossPromoDescriptor;
  using AppItem = crosspromo::AppItem;

  MoreAppsHandler() : refresh_(crosspromo::more_apps_profile) {}

  bool SplashLoadCrossPromotion = false;
  bool logOn = false;
  engine::Ref<engine::ui::Button> _moreAppsBtn;
  static bool _updatesChecked;

  static void reflect(engine::TypeBuilder<MoreAppsHandler>& t);
  void start() override;

  const std::string& configFileUrl() const { return refresh_.configFileUrl; }
  const std::optional<MoreAppsDescriptor>& _currentDesc() const { return refresh_._currentDesc; }

  void loadStaticItems();
  void loadConfig();
  void checkForUpdates();
  engine::Routine<> updateMoreAppsPage(std::string text);
  engine::Routine<> updateUI(bool forceReplace);
  std::function<void()> getBtnAction(const std::string& app_id);

 private:
  crosspromo::PromoRefresh refresh_;
};

}  // namespace game
