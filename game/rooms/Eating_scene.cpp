/*
 * Turns a press on the object into a bite mark at the pointer, and a release into a return to
 * where the press found it. The press stores that position in a class-wide slot which the release
 * reads back, so a release relies on the press before it.
 */
#include "game/rooms/Eating_scene.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/interaction/SceneHelpers.h"
#include "game/rooms/EatingBiteMarks.h"

namespace game {

engine::PerRuntime<glm::vec2> Eating_scene::setPosOnUP{glm::vec2(0.f, 0.f)};

namespace {
glm::vec3 pointer_world() {
  const glm::vec2 m = engine::Input::mouse_position();
  return screen_to_world({m.x, m.y, 0.f});
}
}  // namespace

void Eating_scene::reflect(engine::TypeBuilder<Eating_scene>& t) {
  t.field("ActionDownEvent", &Eating_scene::ActionDownEvent)
      .field("ActionMoveEvent", &Eating_scene::ActionMoveEvent)
      .field("ActionUpEvent", &Eating_scene::ActionUpEvent);
}

// Not guarded: a scene without "DepthMask" or "eat_again" ends the press with the engine's report.
void Eating_scene::on_mouse_down() {
  const glm::vec3 w = pointer_world();
  const glm::vec3 at = transform().position();
  // Stored before the mark is placed, so the release has a position to restore even when the
  // placing throws.
  setPosOnUP = glm::vec2(at.x, at.y);
  eating::place_bite_mark({w.x, w.y, 0.f});
  engine::SceneObject* hint = engine::SceneObject::find("eat_again");
  if (!hint) throw std::runtime_error("no object named \"eat_again\"");
  // Zero scale makes the hint vanish while its object stays active.
  hint->transform().set_local_scale({0, 0, 0});
  if (!ActionDownEvent.persistent.empty() || ActionDownEvent.listener_count()) ActionDownEvent.invoke();
}

void Eating_scene::on_mouse_drag() {
  if (!ActionMoveEvent.persistent.empty() || ActionMoveEvent.listener_count()) ActionMoveEvent.invoke();
}

void Eating_scene::on_mouse_up() {
  engine::Input::set_cursor_visible(true);
  const glm::vec2 back = setPosOnUP;
  // Just x and y were stored, so z is set to 0.
  transform().set_position({back.x, back.y, 0.f});
  if (!ActionUpEvent.persistent.empty() || ActionUpEvent.listener_count()) ActionUpEvent.invoke();
}

}  // namespace game
