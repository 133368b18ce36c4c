/*
 * Checks for calm once a frame and runs the prompt after an unbroken stretch.
 */
#include "game/shell/GrownUpPrompts.h"

#include "engine/core/Time.h"
#include "engine/ui/Modal.h"
#include "services/Runtime.h"

namespace game {

bool scene_is_calm() {
  return !engine::ui::Modal::any_open() && !(services::running() && services::current().ad_stage().showing());
}

engine::Routine<> show_when_calm(std::function<void()> show) {
  double calm_since = engine::Time::time();
  while (true) {
    // Each busy frame restarts the count: a panel open until 7.0 puts the prompt at about 9.0.
    if (!scene_is_calm()) calm_since = engine::Time::time();
    else if (engine::Time::time() - calm_since >= prompt_calm_seconds) break;
    co_await engine::next_frame();
  }
  if (show) show();
}

}  // namespace game
