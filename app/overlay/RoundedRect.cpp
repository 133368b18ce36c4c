/*
 * Builds a rounded shape from seven tinted images. build() creates them once and mirrors the four
 * corners, layout() sizes and places them around the parent's centre, and set_color() tints them
 * all. build() comes first, since it supplies the images and the sprite source that layout() uses.
 */
#include "app/overlay/RoundedRect.h"

#include <algorithm>

#include "app/overlay/UiParts.h"

namespace overlay {
namespace {

// Indexed by Piece, so the order must follow that enum.
constexpr const char* piece_names[] = {"middle", "top", "bottom", "corner", "corner", "corner", "corner"};

// Shows the piece with its pivot at `at` and that size, or hides it when the size is empty.
void place(engine::ui::Image* image, glm::vec2 at, glm::vec2 size) {
  if (!image) return;
  engine::SceneObject& o = image->object();
  const bool visible = size.x > 0 && size.y > 0;
  set_shown(&o, visible);
  if (!visible) return;
  place_rect(o, at, size);
}

}  // namespace

void RoundedRect::build(engine::SceneObject& parent, CornerSprites& corners) {
  // Only the pointer is kept, so `corners` must outlive this object.
  corners_ = &corners;
  for (int i = 0; i < piece_count; ++i) {
    engine::SceneObject& o = make_element(piece_names[i], parent, {0, 0}, {0, 0});
    pieces_[static_cast<std::size_t>(i)] = &add_image(o, engine::Color::white(), false);
  }
  // Each corner is the same quarter disc (centre at its bottom-right), mirrored into place.
  const glm::vec3 mirror[4] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}};
  for (int i = 0; i < 4; ++i)
    if (engine::ui::Image* corner = pieces_[static_cast<std::size_t>(top_left + i)].get()) {
      // The pivot sits on the disc's centre, so a negative scale flips the quarter about that
      // point and `place` can position each corner by its disc centre.
      corner->transform().set_pivot({1, 0});
      corner->transform().set_local_scale(mirror[i]);
    }
}

void RoundedRect::layout(glm::vec2 size, int radius) {
  // A 200x80 shape asked for radius 100 gets 40: the middle piece is then 0 high and hidden, and
  // the top and bottom pieces are 120x40 each.
  radius = std::clamp(radius, 0, static_cast<int>(std::min(size.x, size.y) / 2));
  // The stored size and radius start at -1, which no clamped radius equals, so the first call does
  // the full layout.
  if (size == size_ && radius == radius_) return;
  size_ = size;
  radius_ = radius;
  const float r = static_cast<float>(radius);
  const glm::vec2 half = size * 0.5f;
  place(pieces_[middle].get(), {0, 0}, {size.x, size.y - 2 * r});
  place(pieces_[top].get(), {0, half.y - r * 0.5f}, {size.x - 2 * r, r});
  place(pieces_[bottom].get(), {0, -half.y + r * 0.5f}, {size.x - 2 * r, r});
  const engine::Sprite disc = corners_ ? corners_->quarter_disc(radius) : engine::Sprite{};
  const glm::vec2 centres[4] = {
      {-half.x + r, half.y - r}, {half.x - r, half.y - r}, {-half.x + r, -half.y + r}, {half.x - r, -half.y + r}};
  for (int i = 0; i < 4; ++i) {
    engine::ui::Image* corner = pieces_[static_cast<std::size_t>(top_left + i)].get();
    place(corner, centres[i], {r, r});
    if (corner) corner->sprite = disc;
  }
}

// The qualified name is needed because this member hides the free function of the same name.
void RoundedRect::set_color(engine::Color color) {
  for (auto& piece : pieces_) overlay::set_color(piece.get(), color);
}

}  // namespace overlay
