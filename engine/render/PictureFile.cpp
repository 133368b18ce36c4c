/*
 * Decodes a PNG held in memory into tightly packed RGBA bytes. decode_png has png_size read the
 * declared dimensions first, so an oversized picture is refused before SDL_image allocates pixels
 * for it. The decoded surface is then converted to one fixed format and copied out; each failure
 * fills `error` and returns nothing.
 */
#include "engine/render/PictureFile.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace engine {

namespace {
constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t be32(const std::uint8_t* p) {
  // Each byte is widened before the shift, because 0x80 << 24 does not fit a signed int.
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
}  // namespace

std::optional<glm::ivec2> png_size(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size < 24 || std::memcmp(bytes, png_signature, 8) != 0) return std::nullopt;
  if (std::memcmp(bytes + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t w = be32(bytes + 16);
  const std::uint32_t h = be32(bytes + 20);
  // The format allows up to 2^31 - 1 a side; anything above cannot be an int.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

std::optional<Picture> decode_png(const std::uint8_t* bytes, std::size_t size, int max_side, std::string& error) {
  const auto dims = png_size(bytes, size);
  if (!dims) {
    error = "not a PNG file";
    return std::nullopt;
  }
  if (dims->x > max_side || dims->y > max_side) {
    error = fmt::format("PNG of {} x {} pixels is over the limit of {} a side", dims->x, dims->y, max_side);
    return std::nullopt;
  }
  // SDL takes the buffer length as an int, so a larger size could not be passed on intact.
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    error = "PNG file too large";
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
  if (rw) SDL_RWclose(rw);
  if (!decoded) {
    error = fmt::format("PNG cannot be decoded: {}", IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(decoded);
  if (!rgba) {
    error = fmt::format("PNG cannot be converted: {}", SDL_GetError());
    return std::nullopt;
  }
  Picture p;
  p.width = rgba->w;
  p.height = rgba->h;
  p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed width * 4; the picture itself has no
  // padding.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(p.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return p;
}

}  // namespace engine
