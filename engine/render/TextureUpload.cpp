/*
 * Turns decoded pictures into something drawable and manages who owns the result. A surface is
 * first converted to a SoftImage, then takes the same path as a picture already in memory: it is
 * either kept for the engine's rasteriser or copied into a static SDL texture. Both entry points
 * empty the output first, so a failure leaves it empty().
 */
#include "engine/render/TextureCacheImpl.h"

namespace engine::render_detail {

TextureData::TextureData(TextureData&& other) noexcept { *this = std::move(other); }

// The source ends up empty() but keeps its size and flags; nulling its texture pointer stops both
// destructors from destroying the same texture.
TextureData& TextureData::operator=(TextureData&& other) noexcept {
  if (this != &other) {
    reset();
    texture = other.texture;
    soft = std::move(other.soft);
    width = other.width;
    height = other.height;
    opaque = other.opaque;
    blend = other.blend;
    other.texture = nullptr;
  }
  return *this;
}

void TextureData::reset() {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  soft.reset();
}

bool upload_surface(const TextureTarget& target, SDL_Surface* surface, TextureData& out) {
  out.reset();
  auto image = std::make_unique<SoftImage>();
  if (!soft_image_from_surface(surface, *image)) return false;
  return upload_image(target, std::move(image), out);
}

bool upload_image(const TextureTarget& target, std::unique_ptr<SoftImage> image, TextureData& out) {
  out.reset();
  if (!image || !image->pixels) {
    SDL_SetError("no picture");
    return false;
  }
  out.width = image->width;
  out.height = image->height;
  out.opaque = image->opaque;
  if (target.own_raster) {
    out.soft = std::move(image);
    return true;
  }
  if (!target.renderer) {
    SDL_SetError("no renderer");
    return false;
  }
  // XRGB8888 shares ARGB8888's byte layout, so the same pixels upload to either format.
  SDL_Texture* texture = SDL_CreateTexture(target.renderer, out.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, out.width, out.height);
  // Rows are packed at 4 bytes a pixel, so a picture 100 pixels wide has a pitch of 400.
  if (texture && SDL_UpdateTexture(texture, nullptr, image->pixels.get(), out.width * 4) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  out.blend = SDL_BLENDMODE_BLEND;
  SDL_SetTextureScaleMode(texture, target.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  out.texture = texture;
  return true;
}

}  // namespace engine::render_detail
