#pragma once
// Cached promo pictures: the path of item i's picture and turning a cached PNG into a sprite.

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/PictureFile.h"
#include "engine/render/Sprite.h"

namespace game::crosspromo {

// The data folder joined with `file_name`.
std::string cache_path(std::string_view file_name);
// The data folder joined with `prefix`, the index in decimal and ".png".
std::string picture_path(std::string_view prefix, int index);

// The decoded PNG at `file_path`; nullopt when it is missing, too large or not a PNG (logged,
// except when missing).
std::optional<engine::Picture> load_png(const std::string& file_path);
// A new sprite of the whole picture (drawn centred on its rect); invalid for an empty picture.
engine::Sprite sprite_from_picture(const engine::Picture& picture, std::string_view name);

}  // namespace game::crosspromo
