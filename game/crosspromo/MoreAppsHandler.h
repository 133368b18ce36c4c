#pragma once
// The more-apps page: its configured rows first, then one row per app of the cached descriptor.
// Its descriptor has no address of its own, so only a cache put in place by other means fills it.

#include <string>

#include "engine/core/Runtime.h"
#include "game/crosspromo/PicturePromo.h"

namespace engine::ui {
class Button;
}

namespace game {

class MoreAppsHandler : public PicturePromo {
 public:
  using MoreAppsDescriptor = crosspromo::CrossPromoDescriptor;

  MoreAppsHandler() : PicturePromo(crosspromo::more_apps_profile, *_updatesChecked) {}

  engine::Ref<engine::ui::Button> _moreAppsBtn;
  static engine::PerRuntime<bool> _updatesChecked;

  static void reflect(engine::TypeBuilder<MoreAppsHandler>& t);
  void start() override;

  void loadStaticItems();
  engine::Routine<> updateMoreAppsPage(std::string text) { return apply_descriptor(std::move(text)); }
  engine::Routine<> updateUI(bool forceReplace) override;
};

}  // namespace game
