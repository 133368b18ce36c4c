/*
 * Supplies the point FingerDrag follows: the current mouse position, converted to world space at
 * depth screenPoint.z on each call.
 */
#include "game/interaction/FreeDrag.h"

#include "engine/input/Input.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

void FreeDrag::reflect(engine::TypeBuilder<FreeDrag>& t) { reflect_events(t); }

glm::vec3 FreeDrag::pointer_world() const {
  const glm::vec2 m = engine::Input::mouse_position();
  return screen_to_world({m.x, m.y, screenPoint.z});
}

}  // namespace game
