#pragma once
// Cache files of the more-apps page.

#include "game/crosspromo/PictureCacheUtils.h"

namespace game::Mirelo::MoreAppsPage {

struct UtilsNames {
  static constexpr std::string_view file = "Mirelo_MoreApps.json";
  static constexpr std::string_view prefix = "MoreAppIcon_";
};

class Utils : public crosspromo::PictureCacheUtils<UtilsNames> {};

}  // namespace game::Mirelo::MoreAppsPage
