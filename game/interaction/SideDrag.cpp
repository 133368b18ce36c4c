/*
 * Narrows the shared finger drag to one axis by replacing the pointer's world point.
 */
#include "game/interaction/SideDrag.h"

#include "engine/input/Input.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

void SideDrag::reflect(engine::TypeBuilder<SideDrag>& t) { reflect_events(t); }

void SideDrag::start() { engine::Input::set_multi_touch_enabled(false); }

glm::vec3 SideDrag::pointer_world() const {
  // Height and depth come from `screenPoint`, so only sideways finger movement changes the result.
  return screen_to_world({engine::Input::mouse_position().x, screenPoint.y, screenPoint.z});
}

}  // namespace game
