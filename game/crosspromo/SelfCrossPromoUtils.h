/*
 * Gives the shared picture cache template its own JSON file name and name prefix, so this
 * promotion gets a distinct instantiation of it.
 */
#pragma once
// Cache files of the self cross-promotion.

#include "game/crosspromo/PictureCacheUtils.h"

namespace game::Mirelo::SelfCrossPromo {

struct SelfCrossPromoUtilsNames {
  static constexpr std::string_view file = "Mirelo_SelfCrossPromo.json";
  static constexpr std::string_view prefix = "SelfCrossPromo_";
};

class SelfCrossPromoUtils : public crosspromo::PictureCacheUtils<SelfCrossPromoUtilsNames> {};

}  // namespace game::Mirelo::SelfCrossPromo
