/*
 * Copies the drawn frame into an image and writes an image to disk as a PNG. Both functions report
 * failure by returning false, so a caller can stop before sharing.
 */
#include "game/sharing/ScreenCapture.h"

#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"

namespace game {

bool capture_screen(engine::Image& image) {
  const engine::Renderer* renderer = engine::ui::renderer();
  // The null test comes first because read_pixels is handed the dereferenced renderer.
  if (!renderer || !image.read_pixels(*renderer)) {
    engine::log::error("Screen capture failed: nothing draws the game, so there is no picture");
    return false;
  }
  image.apply();
  return true;
}

bool write_picture(const engine::Image& image, const std::filesystem::path& folder, const std::string& file_name) {
  // The folders are in the data folder: a link planted in place of one would lead the picture out.
  if (!engine::files::move_link_aside(folder)) return false;
  // With an error code these filesystem calls report failure through it instead of throwing, so a
  // folder that cannot be made ends in the false return below.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    engine::log::errorf("The picture folder {} cannot be made; nothing is shared", folder.string());
    return false;
  }
  const std::filesystem::path file = folder / file_name;
  // An empty image is refused before any write is tried.
  if (image.empty() || !image.write_png(file)) {
    engine::log::errorf("The picture {} could not be written; nothing is shared", file.string());
    return false;
  }
  return true;
}

}  // namespace game
