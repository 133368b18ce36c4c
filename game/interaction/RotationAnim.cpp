/*
 * Loops a relative turn of one full circle, so the restart shows no jump.
 */
#include "game/interaction/RotationAnim.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void RotationAnim::start() {
  engine::tween::rotate_by(object(), {0, 0, -360.f}, {.speed = 65.f, .loop = engine::LoopType::loop});
}

}  // namespace game
