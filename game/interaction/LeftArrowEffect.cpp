/*
 * Starts one looping tween on x and leaves the motion to the tween engine, so nothing here runs
 * per frame.
 */
#include "game/interaction/LeftArrowEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void LeftArrowEffect::start() {
  const glm::vec3 p = transform().position();
  engine::tween::move_to(object(), {p.x + 0.2f, p.y, p.z},
                         {.duration = 0.5f, .ease = engine::Ease::out_sine, .loop = engine::LoopType::ping_pong,
                          .axes = {true, true, false}});
}

}  // namespace game
