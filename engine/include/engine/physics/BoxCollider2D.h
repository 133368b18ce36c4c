#pragma once
// A rectangular collider. Its size is in the object's local units and the object's world
// transform (position, rotation, scale through the parent chain) places it in the world.

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  // Local size. While none is set it follows the object's rect (centred on the rect, whatever
  // its pivot), or is 1 x 1 on an object without a rect.
  glm::vec2 size() const;
  // A size with both sides > 0 fixes the box, centred on the object's origin plus the offset;
  // (0, 0) returns to following the rect. Negative or non-finite sizes are refused (logged).
  void set_size(glm::vec2 size);
  bool follows_rect() const { return size_.x == 0 && size_.y == 0; }

  std::array<glm::vec2, 4> local_corners() const override;

  static void reflect(TypeBuilder<BoxCollider2D>& t);
  // Checks scene values; throws std::invalid_argument with the reason.
  void on_loaded() override;

 private:
  glm::vec2 size_{0.f};
};

}  // namespace engine
