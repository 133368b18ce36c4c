/*
 * Starts one endless ping-pong tween between the cloud's starting x and the target, leaving y and
 * z alone.
 */
#include "game/interaction/CloudMovement.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void CloudMovement::start() {
  engine::tween::move_to(object(), {12.78f, 0, 0},
                        {.duration = 30.f, .loop = engine::LoopType::ping_pong, .axes = {true, false, false}});
}

}  // namespace game
