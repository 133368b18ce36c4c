#pragma once
// PNG pictures that the program downloads or keeps outside content/ (promo pictures): the size
// read from the header before anything is decoded, and decoding into RGBA pixels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// Width and height from a PNG's signature and IHDR chunk; nullopt when the bytes do not start
// like a PNG file. Reads nothing past the first 24 bytes.
std::optional<glm::ivec2> png_size(const std::uint8_t* bytes, std::size_t size);

// Decodes a PNG whose sides are at most `max_side` pixels (checked from the header first, so an
// oversized picture costs nothing); nullopt with `error` set otherwise.
std::optional<Picture> decode_png(const std::uint8_t* bytes, std::size_t size, int max_side, std::string& error);

}  // namespace engine
