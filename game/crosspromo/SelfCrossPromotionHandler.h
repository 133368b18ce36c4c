#pragma once
// The self cross-promotion: the picture of one randomly chosen app of the maker's, with a Play and
// an OK button that both open its store page. The loader instance only fetches and caches.

#include <string>

#include "engine/core/Runtime.h"
#include "game/crosspromo/SingleAppPromo.h"

namespace game {

class SelfCrossPromotionHandler : public SingleAppPromo {
 public:
  SelfCrossPromotionHandler();

  engine::Ref<engine::ui::Button> OkBtn;
  engine::Ref<engine::SceneObject> PromoWindow;
  static engine::PerRuntime<bool> _updatesChecked;

  static void reflect(engine::TypeBuilder<SelfCrossPromotionHandler>& t);

  engine::Routine<> updateMoreAppsPage(std::string text) { return apply_descriptor(std::move(text)); }
  engine::Routine<> updateUI(bool forceReplace) override;
};

}  // namespace game
