#pragma once
// Writes an RGB picture to a PNG file row by row through libpng, so saving a 1920x1080 frame
// needs no second copy of it (encoding in memory first held the filtered picture and the
// compressed one besides the pixels: ~13 MB more at the moment a screenshot was taken).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace engine::render_detail {

// Hands out row `y` (top first) as `width` * 3 bytes of RGB; the pointer stays valid until the
// next call. It must not throw.
using PngRows = std::function<const std::uint8_t*(int y)>;

// False with `error` set when libpng or the file fails; the file then holds a partial picture.
bool write_png_rows(std::FILE* file, int width, int height, const PngRows& rows, std::string& error);

// Writes the picture beside `path` and renames it over `path`, so a failed write never leaves half
// a picture; false after one error line naming the file.
bool save_png(const std::filesystem::path& path, int width, int height, const PngRows& rows);

}  // namespace engine::render_detail
