#pragma once
// The rotating promo: the picture of another randomly chosen app of the maker's every 10 s, with
// a Play button that opens its store page. The loader instance only fetches and caches.

#include <string>

#include "engine/core/Runtime.h"
#include "game/crosspromo/SingleAppPromo.h"

namespace game {

class NativeAdsHandler : public SingleAppPromo {
 public:
  NativeAdsHandler();

  static engine::PerRuntime<bool> _updatesChecked;

  static void reflect(engine::TypeBuilder<NativeAdsHandler>& t);

  engine::Routine<> updateNativeAds(std::string text) { return apply_descriptor(std::move(text)); }
  engine::Routine<> updateUI(bool forceReplace) override;
};

}  // namespace game
