#pragma once
// Cache files of the rotating promo.

#include "game/crosspromo/PictureCacheUtils.h"

namespace game::Mirelo::SelfCrossPromo {

struct NativeAdsUtilsNames {
  static constexpr std::string_view file = "Mirelo_NativeAds.json";
  static constexpr std::string_view prefix = "NativeAds_";
};

class NativeAdsUtils : public crosspromo::PictureCacheUtils<NativeAdsUtilsNames> {};

}  // namespace game::Mirelo::SelfCrossPromo
