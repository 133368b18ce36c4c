/*
 * Splits the swing in two: a routine flips RotateLeft on a timer, and update turns the lamp by
 * that flag on each frame.
 */
#include "game/interaction/LighsMovement.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float degrees_per_second = 12.f;
}

void LighsMovement::reflect(engine::TypeBuilder<LighsMovement>& t) { t.routine("swing", &LighsMovement::swing); }

void LighsMovement::on_enable() { start_routine(swing(), "swing"); }

void LighsMovement::update() {
  glm::vec3 e = transform().local_euler_angles();
  e.z += (RotateLeft ? degrees_per_second : -degrees_per_second) * engine::Time::delta_time();
  transform().set_local_euler_angles(e);
}

engine::Routine<> LighsMovement::swing() {
  for (;;) {
    // One draw serves both waits so that the halves match: with d = 1 the lamp turns about 12
    // degrees out and 12 back.
    const double d = engine::Random::range(0.8f, 1.4f);
    co_await engine::seconds(d);
    RotateLeft = true;
    co_await engine::seconds(d);
    RotateLeft = false;
  }
}

}  // namespace game
