/*
 * Starts an endless ping-pong tween between the x scale found at start and 0.98; the axis mask
 * leaves y and z alone.
 */
#include "game/interaction/ArrowEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void ArrowEffect::start() {
  glm::vec3 s = transform().local_scale();
  s.x = 0.98f;
  engine::tween::scale_to(object(), s,
                          {.speed = 0.1f, .loop = engine::LoopType::ping_pong, .axes = {true, false, false}});
}

}  // namespace game
