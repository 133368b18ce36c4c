#pragma once
// The shape shared by the picture promos' utility classes: a descriptor cache file and one PNG
// per item, in the data folder. `Names` gives `file` (the cache file) and `prefix` (the pictures').

#include <optional>
#include <string>
#include <string_view>

#include "game/crosspromo/PromoFiles.h"
#include "game/crosspromo/PromoPictures.h"

namespace game::crosspromo {

template <class Names>
class PictureCacheUtils {
 public:
  static constexpr std::string_view MORE_APPS_FILENAME = Names::file;
  static constexpr std::string_view PICTURE_PREFIX = Names::prefix;

  static std::string GetSettingsFilePath() { return cache_path(MORE_APPS_FILENAME); }
  static bool ConfigFileExists() { return file_exists(GetSettingsFilePath()); }
  // "<data folder>/<prefix><index>.png"
  static std::string GetImagePath(int index) { return picture_path(PICTURE_PREFIX, index); }
  // The cached picture of item `index` as a sprite; invalid when it is missing or unusable.
  static engine::Sprite GetSprite(int index) {
    const auto texture = LoadPNG(GetImagePath(index));
    return texture ? SpriteFromTex2d(*texture) : engine::Sprite{};
  }
  // Nothing when the file is missing (or unusable, logged).
  static std::optional<engine::Picture> LoadPNG(const std::string& filePath) { return load_png(filePath); }
  static engine::Sprite SpriteFromTex2d(const engine::Picture& texture) { return sprite_from_picture(texture, PICTURE_PREFIX); }
};

}  // namespace game::crosspromo
