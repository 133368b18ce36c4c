#pragma once
// Sizes read from image headers, so a sprite can be refused before it is decoded.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine::render_detail {

inline constexpr std::size_t png_header_bytes = 24;  // signature and the IHDR chunk's size fields

// Whether `head` (the first bytes of a file) starts with the PNG signature.
bool is_png(std::string_view head);
// Width and height a PNG declares in its IHDR chunk (the first 24 bytes are enough); nullopt when
// the bytes are not a PNG with a well-formed IHDR header (sizes 1 to 2^31 - 1).
std::optional<glm::ivec2> png_header_size(std::string_view head);
// Whether a bitmap of w x h pixels may be decoded as a sprite (limits::sprite_side and
// sprite_pixels); false with the reason.
bool sprite_size_allowed(std::int64_t w, std::int64_t h, std::string& why);
// Whether an SVG's native size is usable (limits::svg_side_min to svg_side_max on each side).
bool svg_size_allowed(glm::vec2 size, std::string& why);

// A PNG file's declared size, or an SVG file's native size, within the limits above (other files
// pass: they are checked once decoded); false with the reason.
bool sprite_file_allowed(const std::filesystem::path& file, std::string& why);

}  // namespace engine::render_detail
