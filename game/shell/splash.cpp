/*
 * Runs two independent routines from the start: one hides the banner again about every 0.1 s, the
 * other fills the bar and then loads the main menu. The timed routine alone decides when the
 * splash ends.
 */
#include "game/shell/splash.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ads/AssignAdIds_Kiv.h"

namespace game {

namespace {
constexpr double hand_over_seconds = 4.0;
}

void splash::reflect(engine::TypeBuilder<splash>& t) {
  t.field("fill", &splash::fill);
  t.routine("chk", &splash::chk).routine("strt", &splash::strt);
}

void splash::start() {
  start_check();
  start_routine(strt(), "strt");
}

engine::Routine<> splash::chk() {
  (*AssignAdIds_Kiv::instance)->HideBanner();
  co_await engine::seconds(0.1);
  // Restarting as the last step keeps the hiding going without a loop.
  start_check();
}

void splash::start_check() { start_routine(chk(), "chk"); }

engine::Routine<> splash::strt() {
  // The fill's x scale runs linearly from its configured value to 1 while the 4 s pass.
  const float from = fill ? fill->transform().local_scale().x : 1.f;
  const double begin = engine::Time::time();
  for (;;) {
    const double t = std::min(1.0, (engine::Time::time() - begin) / hand_over_seconds);
    if (engine::SceneObject* f = fill.get()) {
      glm::vec3 s = f->transform().local_scale();
      // From 0.2, half the time gives 0.2 + 0.8 * 0.5 = 0.6.
      s.x = from + (1.f - from) * static_cast<float>(t);
      f->transform().set_local_scale(s);
    }
    // Tested after the scale is written, so the bar reaches exactly 1 before the scene changes;
    // without a fill the wait still runs.
    if (t >= 1.0) break;
    co_await engine::next_frame();
  }
  engine::SceneManager::load_scene("main menu");
}

}  // namespace game
