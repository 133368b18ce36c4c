/*
 * Drifts the cloud with a tween, jumps it back and repeats, all in one endless coroutine.
 */
#include "game/interaction/CloudEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void CloudEffect::reflect(engine::TypeBuilder<CloudEffect>& t) {
  t.field("finalx", &CloudEffect::finalx).field("finaly", &CloudEffect::finaly);
  t.field("initialx", &CloudEffect::initialx).field("initialy", &CloudEffect::initialy);
  t.field("time", &CloudEffect::time);
  t.routine("drift", &CloudEffect::drift);
}

void CloudEffect::start() { start_routine(drift(), "drift"); }

engine::Routine<> CloudEffect::drift() {
  for (;;) {
    // The first drift leaves from wherever the scene placed the cloud; the initial point counts
    // from the second one on.
    engine::tween::move_to(object(), {finalx, finaly, 0}, {.duration = time, .axes = {true, true, false}});
    co_await engine::seconds(time);
    // Stopped before the jump, so a last step of the tween cannot pull the cloud back.
    engine::tween::stop(object());
    transform().set_position({initialx, initialy, 0});
  }
}

}  // namespace game
