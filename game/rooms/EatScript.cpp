#include "game/rooms/EatScript.h"

#include "engine/input/Input.h"
#include "game/interaction/SceneHelpers.h"
#include "game/rooms/FinalScene.h"

namespace game {

void EatScript::reflect(engine::TypeBuilder<EatScript>& t) {
  t.field("ActionDownEvent", &EatScript::ActionDownEvent)
      .field("ActionMoveEvent", &EatScript::ActionMoveEvent)
      .field("ActionUpEvent", &EatScript::ActionUpEvent)
      .field("fsScript", &EatScript::fsScript);
}

// Not guarded: without its FinalScene the press ends with the engine's report.
void EatScript::on_mouse_down() {
  const glm::vec2 m = engine::Input::mouse_position();
  const glm::vec3 w = screen_to_world({m.x, m.y, 0.f});
  fsScript->AddMask(w.x, w.y);
  engine::Input::set_cursor_visible(false);
  if (!ActionDownEvent.persistent.empty() || ActionDownEvent.listener_count()) ActionDownEvent.invoke();
}

// The press hid the cursor; the release brings it back, so a mouse player does not lose it.
void EatScript::on_mouse_up() { engine::Input::set_cursor_visible(true); }

}  // namespace game
