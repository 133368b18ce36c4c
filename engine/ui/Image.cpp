/*
 * Draws a sprite or, when none is usable, a plain rect in the same colour, both cut down to a fill
 * fraction. Loading rejects a fraction outside 0 to 1, and the setter clamps it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphics.h"

namespace engine::ui {

void Image::reflect(TypeBuilder<Image>& t) {
  reflect_graphic(t);
  t.field("sprite", &Image::sprite);
  t.field("fill_amount", &Image::fill_amount_);
  t.field("preserve_aspect", &Image::preserve_aspect);
  t.op("set_native_size", &Image::set_native_size);
}

void Image::on_loaded() {
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(fill_amount_ >= 0 && fill_amount_ <= 1)) throw std::invalid_argument("fill_amount must be from 0 to 1");
}

// std::clamp would pass NaN through, so NaN becomes 0 first.
void Image::set_fill_amount(float amount) { fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::set_native_size() {
  if (!sprite.valid()) {
    log::warningf("Image {}: set_native_size without a usable sprite", describe());
    return;
  }
  transform().set_size(sprite.native_size());
}

void Image::draw(Renderer& renderer, const glm::mat3& m) const {
  const Transform& t = transform();
  const Color c = shown_color();
  if (sprite.valid()) {
    renderer.draw_sprite(sprite, m, t.size(), t.pivot(), c, fill_amount_, preserve_aspect);
    return;
  }
  // Also keeps the pivot division below away from zero.
  if (fill_amount_ <= 0) return;
  // A plain rect keeps its left edge and shows the filled part.
  const glm::vec2 size(t.size().x * fill_amount_, t.size().y);
  // Width 100, pivot 0.5 and fill 0.25 give width 25 and pivot 2: the left edge stays at -50.
  const glm::vec2 pivot(t.pivot().x / fill_amount_, t.pivot().y);
  renderer.draw_rect(m, size, pivot, c);
}

}  // namespace engine::ui

namespace engine::ui {

void Image::set_sprite_path(std::string_view content_path) { sprite = textures().load(content_path); }

}  // namespace engine::ui
