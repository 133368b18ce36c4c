/*
 * Tilts the object about z, then swings it with an endless ping-pong tween.
 */
#include "game/interaction/ButtonEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void ButtonEffect::start() {
  glm::vec3 e = transform().local_euler_angles();
  // From a z of 0 the swing runs from 5 to -5, 10 degrees in about 0.22 s.
  e.z += 5.f;
  transform().set_local_euler_angles(e);
  engine::tween::rotate_to(object(), {e.x, e.y, -5.f},
                           {.speed = 45.f, .loop = engine::LoopType::ping_pong, .axes = {false, false, true}});
}

}  // namespace game
