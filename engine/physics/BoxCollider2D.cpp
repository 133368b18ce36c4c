/*
 * Supplies the box shape of a collider: its four local corners, built from either its own size or
 * the object's rect. Loaded values are checked by throwing, while the setter logs and keeps the
 * old size.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
  t.field("size", &BoxCollider2D::size_);
  t.field<glm::vec2>("offset", &BoxCollider2D::offset_);
  t.field<bool>("is_trigger", &BoxCollider2D::is_trigger_);
  t.field<float>("friction", &BoxCollider2D::friction_);
  t.field<float>("bounciness", &BoxCollider2D::bounciness_);
}

void BoxCollider2D::on_loaded() {
  if (size_.x < 0 || size_.y < 0) throw std::invalid_argument("size must not be negative");
  if (friction_ < 0) throw std::invalid_argument("friction must be 0 or more");
  if (bounciness_ < 0 || bounciness_ > 1) throw std::invalid_argument("bounciness must be between 0 and 1");
}

glm::vec2 BoxCollider2D::size() const {
  if (!follows_rect()) return size_;
  const Transform& t = transform();
  return t.has_rect() ? t.size() : glm::vec2(1.f);
}

void BoxCollider2D::set_size(glm::vec2 size) {
  // NaN compares false with 0, so the sign tests alone would let it through.
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
    log::errorf("{}: size ({}, {}) refused: sides must be 0 or more", describe(), size.x, size.y);
    return;
  }
  size_ = size;
  shape_changed();
}

std::array<glm::vec2, 4> BoxCollider2D::local_corners() const {
  const glm::vec2 s = size();
  const Transform& t = transform();
  glm::vec2 c = offset_;
  // Moves the centre from the pivot to the middle of the rect: pivot (0, 0) and size (2, 4) add
  // (1, 2), giving corners from (0, 0) to (2, 4).
  if (follows_rect() && t.has_rect()) c += (glm::vec2(0.5f) - t.pivot()) * s;
  const glm::vec2 h = s * 0.5f;
  return {c + glm::vec2(-h.x, -h.y), c + glm::vec2(h.x, -h.y), c + glm::vec2(h.x, h.y), c + glm::vec2(-h.x, h.y)};
}

}  // namespace engine
