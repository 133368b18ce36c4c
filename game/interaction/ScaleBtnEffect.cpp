/*
 * Pulses the button with one looping tween on x and y; z gets its current value and is masked out
 * by the axes.
 */
#include "game/interaction/ScaleBtnEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void ScaleBtnEffect::start() {
  engine::tween::scale_to(object(), {1.1f, 1.1f, transform().local_scale().z},
                          {.duration = 0.5f, .ease = engine::Ease::out_elastic, .loop = engine::LoopType::ping_pong,
                           .axes = {true, true, false}});
}

}  // namespace game
