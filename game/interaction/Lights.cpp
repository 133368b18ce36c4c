/*
 * Starts an endless routine on enable that blinks child 0 with a period of 0.3 + 0.5 = 0.8 s,
 * beginning with the wait.
 */
#include "game/interaction/Lights.h"

#include "engine/core/Children.h"
#include "engine/core/SceneObject.h"

namespace game {

void Lights::reflect(engine::TypeBuilder<Lights>& t) { t.routine("flash", &Lights::flash); }

void Lights::on_enable() { start_routine(flash(), "flash"); }

engine::Routine<> Lights::flash() {
  for (;;) {
    co_await engine::seconds(0.3);
    engine::set_child_active(object(), 0, true);
    co_await engine::seconds(0.5);
    engine::set_child_active(object(), 0, false);
  }
}

}  // namespace game
