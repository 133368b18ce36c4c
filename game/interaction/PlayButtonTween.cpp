/*
 * Hands the pulse to one looping tween on x and y; 1.06 is the target scale itself, not a factor.
 */
#include "game/interaction/PlayButtonTween.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void PlayButtonTween::start() {
  engine::tween::scale_to(object(), {1.06f, 1.06f, transform().local_scale().z},
                          {.duration = 0.3f, .loop = engine::LoopType::ping_pong, .axes = {true, true, false}});
}

}  // namespace game
