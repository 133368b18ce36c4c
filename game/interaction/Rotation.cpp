/*
 * Nudges the object, then leaves the spin to a looping z tween; 15000 degrees at 200 a second take
 * about 75 s.
 */
#include "game/interaction/Rotation.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void Rotation::start() {
  glm::vec3 e = transform().local_euler_angles();
  e.z += 5.f;
  transform().set_local_euler_angles(e);
  engine::tween::rotate_to(object(), {e.x, e.y, 15000.f},
                           {.speed = 200.f, .loop = engine::LoopType::loop, .axes = {false, false, true}});
}

}  // namespace game
