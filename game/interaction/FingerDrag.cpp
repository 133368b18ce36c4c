/*
 * The offset taken at the press keeps the prop from jumping to the pointer, and the move event
 * follows the position change, so its listeners see the new place.
 */
#include "game/interaction/FingerDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace game {

void FingerDrag::on_mouse_down() {
  offset = transform().position() - pointer_world();
  if (hides_cursor_) engine::Input::set_cursor_visible(false);
  ActionDownEvent.invoke();
}

void FingerDrag::on_mouse_drag() {
  transform().set_position(pointer_world() + offset);
  ActionMoveEvent.invoke();
}

void FingerDrag::on_mouse_up() {
  engine::Input::set_cursor_visible(true);
  ActionUpEvent.invoke();
}

}  // namespace game
