/*
 * Gives the interaction behaviours access to children and the main camera that throws when one is
 * missing, and position writes that change z alone.
 */
#include "game/interaction/SceneHelpers.h"

#include <stdexcept>

#include "engine/ui/Camera.h"

namespace game {

engine::SceneObject& child_of(const engine::SceneObject& o, int index) {
  engine::SceneObject* c = o.transform().child(index);
  if (!c) throw std::runtime_error("'" + o.name() + "' has no child " + std::to_string(index));
  return *c;
}

void show_child(const engine::SceneObject& o, int index, bool shown) { child_of(o, index).set_active(shown); }

void set_local_z(engine::SceneObject& o, float z) {
  glm::vec3 p = o.transform().local_position();
  p.z = z;
  o.transform().set_local_position(p);
}

// Differs from set_local_z under a parent: with an unrotated, unscaled parent at z = 5, world z 2
// means local z -3.
void set_world_z(engine::SceneObject& o, float z) {
  glm::vec3 p = o.transform().position();
  p.z = z;
  o.transform().set_position(p);
}

glm::vec3 screen_to_world(glm::vec3 screen) {
  engine::ui::Camera* cam = engine::ui::Camera::main();
  if (!cam) throw std::runtime_error("the scene has no main camera");
  return cam->screen_to_world(screen);
}

}  // namespace game
