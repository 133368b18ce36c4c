/*
 * Draws a string inside the object's rect, turning one alignment value into the renderer's
 * horizontal and vertical settings. The font size must be finite and above 0: loading throws
 * otherwise, and the setter logs and keeps the old size.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

// Reads the enum as a 3 by 3 grid, row by row from the top left, so its order matters. Value 5
// gives column 2 and row 1: (1, 0.5), right and middle. LayoutGroup uses these factors too.
glm::vec2 alignment_factors(Alignment a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

Text::Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

void Text::reflect(TypeBuilder<Text>& t) {
  reflect_graphic(t);
  t.field("text", &Text::text);
  t.field("font_size", &Text::font_size_);
  t.field("alignment", &Text::alignment);
  t.field("wrap", &Text::wrap);
  t.op("set_text", &Text::set_text);
}

void Text::on_loaded() {
  if (!(font_size_ > 0) || !std::isfinite(font_size_)) throw std::invalid_argument("font_size must be above 0");
}

void Text::set_font_size(float size) {
  if (!(size > 0) || !std::isfinite(size)) {
    log::errorf("Text {}: font size {} ignored, it must be above 0", describe(), size);
    return;
  }
  font_size_ = size;
}

void Text::draw(Renderer& renderer, const glm::mat3& m) const {
  if (text.empty()) return;
  const glm::vec2 f = alignment_factors(alignment);
  TextStyle style;
  style.font_size = font_size_;
  // Exact comparison works because 0, 0.5 and 1 have exact float values.
  style.h_align = f.x == 0 ? HAlign::left : f.x == 1 ? HAlign::right : HAlign::centre;
  style.v_align = f.y == 1 ? VAlign::top : f.y == 0 ? VAlign::bottom : VAlign::middle;
  style.wrap = wrap;
  const Transform& t = transform();
  renderer.draw_text(text, m, t.size(), t.pivot(), style, shown_color());
}

}  // namespace engine::ui
