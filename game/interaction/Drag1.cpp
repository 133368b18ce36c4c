/*
 * Slides the prop along with the pointer's x and reports press, move and release through three
 * events.
 */
#include "game/interaction/Drag1.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

void Drag1::reflect(engine::TypeBuilder<Drag1>& t) {
  t.field("ActionDownEvent", &Drag1::ActionDownEvent)
      .field("ActionMoveEvent", &Drag1::ActionMoveEvent)
      .field("ActionUpEvent", &Drag1::ActionUpEvent);
}

// An input-wide setting: it holds for everything else that reads touches too.
void Drag1::start() { engine::Input::set_multi_touch_enabled(false); }

glm::vec3 Drag1::pointer_world() const {
  // Only the finger's x counts: every point is taken on the same screen row.
  return screen_to_world({engine::Input::mouse_position().x, screenPoint.y, screenPoint.z});
}

void Drag1::on_mouse_down() {
  // The offset also holds the height above the fixed row. With the prop at y 2 and the row at -5
  // it is 7, and each drag gives -5 + 7 = 2 again.
  offset = transform().position() - pointer_world();
  ActionDownEvent.invoke();
}

void Drag1::on_mouse_drag() {
  transform().set_position(pointer_world() + offset);
  ActionMoveEvent.invoke();
}

void Drag1::on_mouse_up() {
  engine::Input::set_cursor_visible(true);
  ActionUpEvent.invoke();
}

}  // namespace game
