/*
 * Moves the prop with the pointer and reports press, move and release through three events. The
 * press records the offset that each drag step adds back.
 */
#include "game/interaction/Drag.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

void Drag::reflect(engine::TypeBuilder<Drag>& t) {
  t.field("ActionDownEvent", &Drag::ActionDownEvent)
      .field("ActionMoveEvent", &Drag::ActionMoveEvent)
      .field("ActionUpEvent", &Drag::ActionUpEvent);
}

glm::vec3 Drag::pointer_world() const {
  const glm::vec2 m = engine::Input::mouse_position();
  return screen_to_world({m.x, m.y, screenPoint.z});
}

void Drag::on_mouse_down() {
  // A prop at x 5 pressed at x 4 gets offset 1; with the pointer at 7 it sits at 8, so it never
  // jumps to the pointer.
  offset = transform().position() - pointer_world();
  engine::Input::set_cursor_visible(false);
  ActionDownEvent.invoke();
}

void Drag::on_mouse_drag() {
  transform().set_position(pointer_world() + offset);
  ActionMoveEvent.invoke();
}

void Drag::on_mouse_up() {
  engine::Input::set_cursor_visible(true);
  ActionUpEvent.invoke();
}

}  // namespace game
