#pragma once
// A sprite handle: a picture (SVG, PNG or pixels uploaded at run time) known to a TextureCache.
// Handles are cheap to copy and stay safe after the cache forgets them (they then draw nothing).

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

namespace render_detail {
struct SpriteAsset;
}

class Sprite {
 public:
  Sprite() = default;

  // True when the picture was found and decoded; an invalid sprite draws nothing.
  bool valid() const;
  explicit operator bool() const { return valid(); }

  // The path it was loaded by (content-relative), or the name given to a dynamic sprite.
  const std::string& path() const;
  // Native size in canvas units (1 unit = 1 logical pixel): the SVG viewBox, else its width and
  // height, or the bitmap's size; (0, 0) for an invalid sprite.
  glm::vec2 native_size() const;

  friend bool operator==(const Sprite& a, const Sprite& b) { return a.asset_ == b.asset_; }

 private:
  friend class TextureCache;
  friend class Renderer;
  explicit Sprite(std::shared_ptr<const render_detail::SpriteAsset> asset) : asset_(std::move(asset)) {}
  std::shared_ptr<const render_detail::SpriteAsset> asset_;
};

}  // namespace engine
