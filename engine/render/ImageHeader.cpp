/*
 * Judges a picture's size from its header or SVG text before anything decodes it.
 * sprite_file_allowed chooses the route, by extension for SVG and by signature for PNG, and passes
 * the size it finds to the matching limit check. A file that cannot be opened or measured as
 * either kind passes, and `why` is written only on refusal.
 */
#include "engine/render/ImageHeader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Limits.h"
#include "engine/render/SvgSize.h"

namespace engine::render_detail {
namespace {

constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller guarantees four bytes from `at`. Going through unsigned char stops sign extension: 00
// 00 01 80 must give 384, while a negative char would set all the high bits.
std::uint32_t big_endian(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

bool is_png(std::string_view head) {
  return head.size() >= sizeof png_signature && std::memcmp(head.data(), png_signature, sizeof png_signature) == 0;
}

std::optional<glm::ivec2> png_header_size(std::string_view head) {
  // The length check comes first because the reads below reach byte 23.
  if (head.size() < png_header_bytes || !is_png(head)) return std::nullopt;
  // After the 8-byte signature come the chunk length (always 13 for IHDR), its type at 12, width
  // at 16 and height at 20.
  if (big_endian(head, 8) != 13 || head.substr(12, 4) != "IHDR") return std::nullopt;
  const std::uint32_t w = big_endian(head, 16), h = big_endian(head, 20);
  constexpr std::uint32_t largest = 0x7FFFFFFFu;
  if (w == 0 || h == 0 || w > largest || h > largest) return std::nullopt;
  return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

bool sprite_size_allowed(std::int64_t w, std::int64_t h, std::string& why) {
  // The sides are tested before the product, so w * h is formed only from values already within
  // the side limit.
  if (w > 0 && h > 0 && w <= limits::sprite_side && h <= limits::sprite_side && w * h <= limits::sprite_pixels)
    return true;
  why = fmt::format("{}x{} pixels is larger than a sprite may be (at most {} on a side and {} pixels)", w, h,
                    limits::sprite_side, limits::sprite_pixels);
  return false;
}

bool svg_size_allowed(glm::vec2 size, std::string& why) {
  const auto fits = [](float v) { return std::isfinite(v) && v >= limits::svg_side_min && v <= limits::svg_side_max; };
  if (fits(size.x) && fits(size.y)) return true;
  why = fmt::format("its size {} x {} is outside {} to {} on each side", size.x, size.y, limits::svg_side_min,
                    limits::svg_side_max);
  return false;
}

bool sprite_file_allowed(const std::filesystem::path& file, std::string& why) {
  std::string ext = file.extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // a missing file is reported by whoever opens it
  if (ext == ".svg") {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto size = svg_native_size(text);
    return !size || svg_size_allowed(*size, why);  // an SVG without a size is reported when drawn
  }
  std::string head(png_header_bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Trimmed to what was read, so padding is not taken for header bytes. A file that ends after the
  // signature still counts as PNG and is refused as damaged.
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  if (!is_png(head)) return true;
  const auto size = png_header_size(head);
  if (!size) {
    why = "the PNG header is damaged";
    return false;
  }
  return sprite_size_allowed(size->x, size->y, why);
}

}  // namespace engine::render_detail
