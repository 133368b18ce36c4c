/*
 * Holds a sprite placed in the world, with its size derived from the picture's pixels and a
 * pixels-per-unit scale. That scale is a divisor, so loading throws on a value that isn't finite
 * and above 0, while the setter logs it and keeps the old one.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphics.h"

namespace engine::ui {

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color);
  t.field("sorting_order", &SpriteRenderer::sorting_order);
  t.field("flip_x", &SpriteRenderer::flip_x);
  t.field("flip_y", &SpriteRenderer::flip_y);
  t.field("pixels_per_unit", &SpriteRenderer::pixels_per_unit_);
}

void SpriteRenderer::on_loaded() {
  if (!(pixels_per_unit_ > 0) || !std::isfinite(pixels_per_unit_))
    throw std::invalid_argument("pixels_per_unit must be above 0");
}

void SpriteRenderer::set_pixels_per_unit(float ppu) {
  if (!(ppu > 0) || !std::isfinite(ppu)) {
    log::errorf("SpriteRenderer {}: pixels per unit {} ignored, it must be above 0", describe(), ppu);
    return;
  }
  pixels_per_unit_ = ppu;
}

glm::vec2 SpriteRenderer::local_size() const {
  // A sprite 200 pixels wide at 100 pixels per unit is 2 units wide.
  return sprite.valid() ? sprite.native_size() / pixels_per_unit_ : glm::vec2(0, 0);
}

// World box around the four transformed corners, so it grows when the object is rotated. Empty
// without a valid sprite.
std::optional<WorldBounds> SpriteRenderer::bounds() const {
  if (!sprite.valid()) return std::nullopt;
  // The picture is centred on the object's origin, matching the 0.5 pivot with which render_frame
  // draws it.
  const glm::vec2 half = local_size() * 0.5f;
  const Transform& t = transform();
  WorldBounds b{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y), glm::vec2(half.x, half.y),
                                 glm::vec2(-half.x, half.y)}) {
    const glm::vec3 w = t.transform_point({corner, 0});
    b.min = glm::min(b.min, glm::vec2(w));
    b.max = glm::max(b.max, glm::vec2(w));
  }
  return b;
}

}  // namespace engine::ui

namespace engine::ui {

void SpriteRenderer::set_sprite_path(std::string_view content_path) { sprite = textures().load(content_path); }

}  // namespace engine::ui
