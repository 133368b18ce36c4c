#pragma once
// Sprites by content path, and the textures they are drawn with.
// SVGs are rasterised at the pixel size they are drawn at, in steps of a quarter octave, and each
// size is kept until a release_unused() call finds it undrawn. A renderer owns one cache.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace engine {
namespace render_detail {
struct CacheAccess;
}

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Folder that sprite paths are relative to (default "content"). Changing it forgets every
  // loaded sprite: older handles then draw nothing.
  void set_content_root(const std::filesystem::path& root);
  const std::filesystem::path& content_root() const;

  // The sprite at `path` (relative to the content root, e.g. "art/saloon/door.svg").
  // The same path gives the same handle. A missing, broken or escaping path ("..", absolute)
  // gives an invalid sprite and one error line for that path, however often it is asked for.
  Sprite load(std::string_view path);

  // A picture the program keeps outside the content folder (e.g. one it downloaded into its
  // data folder). Never pass paths taken from scene data here: those go through load().
  Sprite load_external(const std::filesystem::path& file);

  // A sprite of width x height pixels whose content is set with update_pixels (video frames,
  // generated pictures). It starts transparent; its texture lives while any handle to it does.
  Sprite create_dynamic(std::string_view name, int width, int height);
  // Replaces a dynamic sprite's pixels: RGBA bytes, `pitch` bytes a row, top row first.
  // Returns false (and logs) for a sprite that is not dynamic or a null buffer. Without a renderer
  // nothing is drawn, so the pixels are dropped and it returns true.
  bool update_pixels(const Sprite& sprite, const std::uint8_t* rgba, int pitch);

  // Frees the textures not drawn since the previous call (the scene manager calls it on scene changes).
  void release_unused();

  struct Stats {
    int textures = 0;        // textures alive now
    int rasterisations = 0;  // textures made since the cache started
  };
  Stats stats() const;

  struct Impl;

 private:
  friend class Renderer;
  friend struct render_detail::CacheAccess;
  // Where textures are made (`own_raster`: kept in memory for the engine's software
  // rasteriser instead); detaching frees every texture.
  void attach(SDL_Renderer* renderer, bool own_raster);
  void detach();
  Impl& impl() { return *impl_; }

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
