#pragma once
// The screen as a picture: copying the drawn frame, and writing it as a PNG file.

#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace game {

// Copies the whole frame drawn so far (1920 x 1080 RGB) into `image`; false (logged as an error)
// when nothing draws the game.
bool capture_screen(engine::Image& image);
// Creates `folder` when missing and writes `image` there as `file_name`, replacing any earlier file;
// false (logged as an error naming the file) when the folder or the file cannot be written.
bool write_picture(const engine::Image& image, const std::filesystem::path& folder, const std::string& file_name);

}  // namespace game
