/*
 * The routine flips `RotateLeft` on a timer while update reads it every frame to choose the
 * turning direction.
 */
#include "game/interaction/SwingingLamp.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float degrees_per_second = 12.f;
}

void SwingingLamp::reflect(engine::TypeBuilder<SwingingLamp>& t) { t.routine("swing", &SwingingLamp::swing); }

void SwingingLamp::on_enable() { start_routine(swing(), "swing"); }

void SwingingLamp::update() {
  glm::vec3 e = transform().local_euler_angles();
  // Scaling by the frame time keeps the speed steady: a 0.02 s frame turns 0.24 degrees.
  e.z += (RotateLeft ? degrees_per_second : -degrees_per_second) * engine::Time::delta_time();
  transform().set_local_euler_angles(e);
}

engine::Routine<> SwingingLamp::swing() {
  for (;;) {
    // One duration serves both halves, so the lamp comes back to about where it began: 1.0 s means
    // 12 degrees clockwise, then 12 back.
    const double d = engine::Random::range(0.8f, 1.4f);
    co_await engine::seconds(d);
    RotateLeft = true;
    co_await engine::seconds(d);
    RotateLeft = false;
  }
}

}  // namespace game
