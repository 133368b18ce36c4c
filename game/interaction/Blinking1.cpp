/*
 * Swaps the sprite of the object's own image in an endless coroutine that starts at each enable.
 * `start` also sets the global time scale to 1, which affects more than this object.
 */
#include "game/interaction/Blinking1.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void Blinking1::reflect(engine::TypeBuilder<Blinking1>& t) {
  t.field("OpenMouth", &Blinking1::OpenMouth).field("CloseMouth", &Blinking1::CloseMouth);
  t.routine("talk", &Blinking1::talk);
}

void Blinking1::start() { engine::Time::set_time_scale(1.f); }

void Blinking1::on_enable() { start_routine(talk(), "talk"); }

engine::Routine<> Blinking1::talk() {
  for (;;) {
    // No sprite is set before this wait ends, so until then the image keeps the one it had.
    co_await engine::seconds(engine::Random::range(1.5f, 2.5f));
    object().get<engine::ui::Image>().sprite = CloseMouth;
    co_await engine::seconds(0.5);
    object().get<engine::ui::Image>().sprite = OpenMouth;
  }
}

}  // namespace game
