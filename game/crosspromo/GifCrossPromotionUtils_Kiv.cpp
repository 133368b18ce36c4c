/*
 * Joins names onto a folder given by the caller and touches the disk only for the one existence
 * test. Code that writes a file and code that reads it must pass the same folder and index to meet
 * at the same path.
 */
#include "game/crosspromo/GifCrossPromotionUtils_Kiv.h"

#include <filesystem>

#include "game/crosspromo/PromoFiles.h"

namespace game::Mirelo::SelfCrossPromo {

std::string GifCrossPromotionUtils_Kiv::GetSettingsFilePath(const std::string& persistancePath) {
  return (std::filesystem::path(persistancePath) / std::string(MORE_APPS_FILENAME)).string();
}

bool GifCrossPromotionUtils_Kiv::ConfigFileExists(const std::string& persistancePath) {
  return crosspromo::file_exists(GetSettingsFilePath(persistancePath));
}

std::string GifCrossPromotionUtils_Kiv::GetGifImagePath(int index, const std::string& persistancePath) {
  return (std::filesystem::path(persistancePath) / ("NativeGifAds_" + std::to_string(index) + ".mp4")).string();
}

}  // namespace game::Mirelo::SelfCrossPromo
