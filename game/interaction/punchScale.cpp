/*
 * Starts one looping scale punch when the behaviour starts; z gets 0, so the bounce stays in x and
 * y.
 */
#include "game/interaction/punchScale.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void punchScale::reflect(engine::TypeBuilder<punchScale>& t) {
  t.field("x", &punchScale::x).field("y", &punchScale::y).field("time", &punchScale::time);
}

void punchScale::start() { engine::tween::punch_scale(object(), {x, y, 0}, time, engine::LoopType::loop); }

}  // namespace game
