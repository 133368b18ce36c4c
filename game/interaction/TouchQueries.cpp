/*
 * Static queries that combine the current touches with physics lookups, storing most answers in
 * per-runtime fields as well as returning them. Screen points pass through the main camera first,
 * so a scene without one makes those conversions throw.
 */
#include "game/interaction/TouchQueries.h"

#include "engine/physics/Physics2D.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

engine::PerRuntime<bool> TouchQueries::status{false};
engine::PerRuntime<engine::TouchPhase> TouchQueries::touchPhase{engine::TouchPhase::began};
engine::PerRuntime<glm::vec2> TouchQueries::vector2D_getPositonVector2{glm::vec2(0.f, 0.f)};

namespace {
glm::vec2 world_of(glm::vec2 screen) { return glm::vec2(screen_to_world({screen.x, screen.y, 0.f})); }
}  // namespace

bool TouchQueries::isClicked_2D(const engine::Collider2D* collider2D) {
  return isClicked_2Dlayer(collider2D, engine::Physics2D::default_raycast_layers());
}

bool TouchQueries::isClicked_2Dlayer(const engine::Collider2D* collider2D, int layer) {
  // Cleared first, so every early return both reports and records false.
  status = false;
  if (engine::Input::touch_count() != 1) return status;
  const engine::Touch touch = engine::Input::get_touch(0);
  if (touch.phase != engine::TouchPhase::began) return status;
  const auto under = engine::Physics2D::overlap_point(world_of(touch.position), layer);
  // Only the first collider found counts; one covered by another is not clicked.
  status = !under.empty() && under.front() == collider2D;
  return status;
}

bool TouchQueries::isTouched() { return engine::Input::touch_count() == 1; }

glm::vec2 TouchQueries::getPositionVector2() {
  // Until a first single touch occurs, the stored point is (0, 0).
  if (engine::Input::touch_count() == 1) vector2D_getPositonVector2 = world_of(engine::Input::get_touch(0).position);
  return vector2D_getPositonVector2;
}

engine::TouchPhase TouchQueries::getTouched_Phase2D(int touchedIndex) {
  touchPhase = engine::Input::get_touch(touchedIndex).phase;
  return touchPhase;
}

engine::Collider2D* TouchQueries::getCollider2DFromOverlapArea(const engine::Collider2D& pCollider2D, int layerToDetect) {
  const glm::vec2 p = glm::vec2(pCollider2D.object().transform().position());
  const glm::vec2 e = pCollider2D.bounds().extents();
  // The box is centred on the object's position, not on the collider's own centre: position (2, 3)
  // with extents (1, 0.5) searches from (1, 2.5) to (3, 3.5).
  const auto found = engine::Physics2D::overlap_area(p - e, p + e, layerToDetect);
  return found.empty() ? nullptr : found.front();
}

}  // namespace game
