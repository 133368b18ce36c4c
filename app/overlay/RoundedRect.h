#pragma once
// A rounded rectangle (or pill, or disc) of one colour built from three rects and four quarter
// discs that never overlap, so a translucent colour stays even across the whole shape.

#include <array>

#include <glm/vec2.hpp>

#include "app/overlay/CornerSprites.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"

namespace overlay {

class RoundedRect {
 public:
  // Makes the pieces as children of `parent`, centred on it. They take no presses.
  void build(engine::SceneObject& parent, CornerSprites& corners);
  // Canvas units. The radius is kept within half the shorter side; use whole, even sizes so the
  // pieces meet on pixel edges.
  void layout(glm::vec2 size, int radius);
  void set_color(engine::Color color);

 private:
  enum Piece { middle, top, bottom, top_left, top_right, bottom_left, bottom_right, piece_count };
  std::array<engine::Ref<engine::ui::Image>, piece_count> pieces_;
  CornerSprites* corners_ = nullptr;
  glm::vec2 size_{-1, -1};
  int radius_ = -1;
};

}  // namespace overlay
