/*
 * Runs an endless coroutine, started at each enable, that switches the image between transparent
 * and opaque white.
 */
#include "game/interaction/BlinkEffect.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void BlinkEffect::reflect(engine::TypeBuilder<BlinkEffect>& t) { t.routine("twinkle", &BlinkEffect::twinkle); }

void BlinkEffect::on_enable() { start_routine(twinkle(), "twinkle"); }

engine::Routine<> BlinkEffect::twinkle() {
  for (;;) {
    object().get<engine::ui::Image>().color = engine::Color{1, 1, 1, 0};
    // Drawn separately for the hidden and the shown phase, so their lengths differ: say 0.2 s
    // hidden, then 0.9 s shown.
    time = engine::Random::range(0.f, 1.f);
    co_await engine::seconds(time);
    object().get<engine::ui::Image>().color = engine::Color{1, 1, 1, 1};
    time = engine::Random::range(0.f, 1.f);
    co_await engine::seconds(time);
  }
}

}  // namespace game
