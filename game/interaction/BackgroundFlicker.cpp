/*
 * Swaps the object's Image sprite in an endless routine that each enable starts.
 */
#include "game/interaction/BackgroundFlicker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void BackgroundFlicker::reflect(engine::TypeBuilder<BackgroundFlicker>& t) {
  t.field("bg1", &BackgroundFlicker::bg1).field("bg2", &BackgroundFlicker::bg2);
  t.routine("flicker", &BackgroundFlicker::flicker);
}

// The time scale is engine-wide, not just this object's.
void BackgroundFlicker::start() { engine::Time::set_time_scale(1.f); }

void BackgroundFlicker::on_enable() { start_routine(flicker(), "flicker"); }

engine::Routine<> BackgroundFlicker::flicker() {
  for (;;) {
    // Waiting first leaves the current sprite up for 0.3 s; a full cycle takes 0.6 s.
    co_await engine::seconds(0.3);
    object().get<engine::ui::Image>().sprite = bg1;
    co_await engine::seconds(0.3);
    object().get<engine::ui::Image>().sprite = bg2;
  }
}

}  // namespace game
