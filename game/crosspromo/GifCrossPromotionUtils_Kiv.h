#pragma once
// Paths of the video promo's cache: the descriptor and one video per item.

#include <string>
#include <string_view>

namespace game::Mirelo::SelfCrossPromo {

class GifCrossPromotionUtils_Kiv {
 public:
  static constexpr std::string_view MORE_APPS_FILENAME = "Mirelo_GifData.json";
  static std::string GetSettingsFilePath(const std::string& persistancePath);
  static bool ConfigFileExists(const std::string& persistancePath);
  // "<persistancePath>/NativeGifAds_<index>.mp4"
  static std::string GetGifImagePath(int index, const std::string& persistancePath);
};

}  // namespace game::Mirelo::SelfCrossPromo
