/*
 * Alternates the object's own image between two sprites in an endless coroutine that starts at
 * each enable.
 */
#include "game/interaction/Blinking2.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void Blinking2::reflect(engine::TypeBuilder<Blinking2>& t) {
  t.field("bg1", &Blinking2::bg1).field("bg2", &Blinking2::bg2);
  t.routine("flicker", &Blinking2::flicker);
}

void Blinking2::start() { engine::Time::set_time_scale(1.f); }

void Blinking2::on_enable() { start_routine(flicker(), "flicker"); }

engine::Routine<> Blinking2::flicker() {
  for (;;) {
    // The wait precedes the swap, so the image keeps its earlier sprite for the first 0.3 s; a
    // full cycle takes 0.6 s.
    co_await engine::seconds(0.3);
    object().get<engine::ui::Image>().sprite = bg1;
    co_await engine::seconds(0.3);
    object().get<engine::ui::Image>().sprite = bg2;
  }
}

}  // namespace game
