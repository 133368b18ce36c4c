#pragma once
// Inside of TextureCache: per-sprite slots holding one texture per raster size.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/SoftRaster.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SvgPrefetch.h"
#include "engine/render/TextureCache.h"

namespace engine::render_detail {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A picture ready to draw: an SDL texture, or a SoftImage when the engine rasterises itself.
struct TextureData {
  SDL_Texture* texture = nullptr;
  std::unique_ptr<SoftImage> soft;
  int width = 0;  // pixels
  int height = 0;
  bool opaque = false;  // every pixel has alpha 255
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // the SDL texture's current mode

  TextureData() = default;
  TextureData(TextureData&& other) noexcept;
  TextureData& operator=(TextureData&& other) noexcept;
  ~TextureData() { reset(); }
  bool empty() const { return !texture && !soft; }
  void reset();
};

// Where textures are made: an SDL renderer, and whether pictures stay in memory for the
// engine's own rasteriser instead.
struct TextureTarget {
  SDL_Renderer* renderer = nullptr;
  bool own_raster = false;
  bool software = false;  // SDL's software renderer: nearest scaling (its smooth one allocates per draw)
};

// Makes a picture from a surface; opaque SDL textures get an alpha-free format, which copies
// without blending. False (SDL error set) on failure.
bool upload_surface(const TextureTarget& target, SDL_Surface* surface, TextureData& out);
// The same from a picture already in memory (which the engine's rasteriser then keeps).
bool upload_image(const TextureTarget& target, std::unique_ptr<SoftImage> image, TextureData& out);

// What the drawer needs of a picture.
struct Drawable {
  TextureData* data = nullptr;
  explicit operator bool() const { return data != nullptr; }
};

}  // namespace engine::render_detail

namespace engine {

struct TextureCache::Impl {
  struct Level {
    int level = 0;
    render_detail::TextureData data;
    std::uint64_t used_epoch = 0;
    std::uint32_t kept = 0;  // the keep stamp of the last scene change that wanted it
  };
  struct Slot {
    std::shared_ptr<render_detail::SpriteAsset> asset;       // content and external sprites
    std::weak_ptr<const render_detail::SpriteAsset> dynamic;  // dynamic sprites, alive while handles are
    std::vector<Level> levels;
    SDL_Surface* pending = nullptr;  // decoded bitmap awaiting its first draw
    std::uint64_t pending_epoch = 0;
    bool failed = false;             // error already logged: draws nothing from now on
    bool in_use = false;
  };

  std::filesystem::path root = "content";
  render_detail::TextureTarget target;
  int max_texture_size = 4096;
  std::uint32_t generation = 1;
  std::uint64_t epoch = 1;
  int rasterisations = 0;
  std::unordered_map<std::string, std::shared_ptr<render_detail::SpriteAsset>, render_detail::StringHash,
                     std::equal_to<>>
      by_path;
  std::unordered_map<std::string, std::shared_ptr<render_detail::SpriteAsset>, render_detail::StringHash,
                     std::equal_to<>>
      external;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free_slots;
  std::uint32_t keep_stamp = 1;      // rises with every release_unkept()
  render_detail::SvgPrefetch ahead;  // pictures being made for the next frame; last, so it ends first

  ~Impl();

  // The size step and pixel size `asset` is rasterised at when it covers `pixel_extent` pixels.
  struct RasterSize {
    int level = 0, width = 0, height = 0;
  };
  RasterSize raster_size(const render_detail::SpriteAsset& asset, glm::vec2 pixel_extent) const;
  // Queues an SVG's rasterisation at that size on the prefetch worker unless it is made already;
  // returns the bytes it will take (0 when nothing was queued). Either way the picture at that
  // size is kept by the next release_unkept().
  std::size_t prefetch(const std::shared_ptr<const render_detail::SpriteAsset>& asset, glm::vec2 pixel_extent);
  // The same for a picture a frame is about to show (a sprite moving onto the frame), unless it is
  // made or queued already. It does not keep the picture: a scene change drops it, and a level
  // made already is left as it is.
  void queue_ahead(const std::shared_ptr<const render_detail::SpriteAsset>& asset, glm::vec2 pixel_extent);

  // The texture to draw `asset` with when its whole picture covers `pixel_extent` screen pixels;
  // rasterises or uploads on first use. Empty when the sprite cannot be drawn.
  render_detail::Drawable texture_for(const render_detail::SpriteAsset& asset, glm::vec2 pixel_extent);

  // Frees every picture that prefetch() was not asked for since the previous call (bitmaps waiting
  // for their first draw and run-time pictures stay).
  void release_unkept();

  Slot* slot_of(const render_detail::SpriteAsset& asset);
  std::uint32_t new_slot();
  void free_textures(Slot& slot);
  void forget_all();
  std::shared_ptr<render_detail::SpriteAsset> open_file(std::string path, const std::filesystem::path& file);
  int texture_count() const;
};

}  // namespace engine

namespace engine::render_detail {
// The renderer's frame code reaches the cache's inside through this.
struct CacheAccess {
  static TextureCache::Impl& of(TextureCache& cache) { return cache.impl(); }
};
}  // namespace engine::render_detail
