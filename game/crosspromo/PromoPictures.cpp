/*
 * Builds the paths of cached promo files and turns a cached PNG into a sprite in two steps:
 * load_png reads and decodes within the size limits, and sprite_from_picture copies the pixels
 * into a new dynamic texture.
 */
#include "game/crosspromo/PromoPictures.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Graphics.h"
#include "game/crosspromo/PromoFiles.h"

namespace game::crosspromo {

std::string cache_path(std::string_view file_name) { return (data_folder() / std::string(file_name)).string(); }

std::string picture_path(std::string_view prefix, int index) {
  return (data_folder() / fmt::format("{}{}.png", prefix, index)).string();
}

std::optional<engine::Picture> load_png(const std::string& file_path) {
  // Tested apart from the read so that a picture not yet downloaded stays silent, while an
  // unreadable or oversized one is logged.
  if (!file_exists(file_path)) return std::nullopt;
  const auto bytes = read_bytes_file(file_path, max_picture_bytes);
  if (!bytes) {
    engine::log::warningf("Cached picture {} is unreadable or over {} bytes", file_path, max_picture_bytes);
    return std::nullopt;
  }
  std::string why;
  auto picture = engine::decode_png(bytes->data(), bytes->size(), max_picture_side, why);
  if (!picture) engine::log::warningf("Cached picture {} refused: {}", file_path, why);
  return picture;
}

engine::Sprite sprite_from_picture(const engine::Picture& picture, std::string_view name) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  engine::TextureCache& cache = engine::ui::textures();
  engine::Sprite s = cache.create_dynamic(fmt::format("promo:{}", name), picture.width, picture.height);
  // The last argument is the length of a row in bytes, four per RGBA pixel: 400 for a picture 100
  // pixels wide.
  if (s.valid()) cache.update_pixels(s, picture.rgba.data(), picture.width * 4);
  return s;
}

}  // namespace game::crosspromo
