/*
 * Plays a child's animation on collision enter, without filtering by tag or name.
 */
#include "game/interaction/AnimateOnTouch.h"

#include "engine/anim/Animation.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

void AnimateOnTouch::on_collision_enter_2d(const engine::Collision2D&) { child_of(object(), 1).get<engine::Animation>().play(); }

}  // namespace game
