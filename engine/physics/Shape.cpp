// Collider geometry handed to Box2D, checked so that Box2D's own assertions can never fire.

#include <cmath>

#include "PhysicsWorld.h"
#include "engine/core/Limits.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

bool corners_in_body(const Collider2D& c, const b2Transform& body, std::array<b2Vec2, 4>& out) {
  const std::array<glm::vec2, 4> world = c.world_corners();
  for (std::size_t i = 0; i < 4; ++i) {
    // Beyond the coordinate limit Box2D's float arithmetic breaks down (this also refuses NaN).
    if (!(std::fabs(world[i].x) <= limits::physics_coordinate && std::fabs(world[i].y) <= limits::physics_coordinate))
      return false;
    out[i] = b2MulT(body, b2Vec2(world[i].x, world[i].y));
  }
  // Box2D welds points closer than half a linear slop and asserts on a degenerate polygon.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j)
      if (b2DistanceSquared(out[i], out[j]) <= b2_linearSlop * b2_linearSlop) return false;
  const float area = std::abs(b2Cross(out[1] - out[0], out[3] - out[0]));
  return area > b2_linearSlop * b2_linearSlop;
}

bool same_corners(const std::array<glm::vec2, 4>& built, const std::array<b2Vec2, 4>& now, float share) {
  for (std::size_t i = 0; i < 4; ++i) {
    const float tol = share * 1e-5f * (1.f + std::abs(now[i].x) + std::abs(now[i].y));
    if (std::abs(built[i].x - now[i].x) > tol || std::abs(built[i].y - now[i].y) > tol) return false;
  }
  return true;
}

}  // namespace engine::detail
