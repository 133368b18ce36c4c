/*
 * Polls the touch each frame and runs a small held/released cycle around the flag check. Grab
 * records the prop's position and drawing order before changing its look, update then makes the
 * prop follow the touch, and let_go puts the recorded values back. The records are valid only
 * between a grab and its let_go.
 */
#include "game/interaction/LiftWhileHeld.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/interaction/TouchQueries.h"

namespace game {

namespace {

// The prop's drawing order: its world sprite's sorting order, else its picture's.
int sorting_of(const engine::SceneObject& o) {
  // A SpriteRenderer wins when both kinds are present; the setters below choose in the same order,
  // so the value read and the value written belong to the same component.
  if (auto* r = o.get_component<engine::ui::SpriteRenderer>()) return r->sorting_order;
  return o.get<engine::ui::Graphic>().sorting_order;
}

void set_sorting(const engine::SceneObject& o, int order) {
  if (auto* r = o.get_component<engine::ui::SpriteRenderer>()) r->sorting_order = order;
  else o.get<engine::ui::Graphic>().sorting_order = order;
}

void show_sprite(const engine::SceneObject& o, const engine::Sprite& sprite) {
  if (auto* r = o.get_component<engine::ui::SpriteRenderer>()) r->sprite = sprite;
  else o.get<engine::ui::Image>().sprite = sprite;
}

void set_shown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (engine::SceneObject* x = o.get()) x->set_active(shown);
}

}  // namespace

void LiftWhileHeld::reflect(engine::TypeBuilder<LiftWhileHeld>& t) {
  t.field("moveAway", &LiftWhileHeld::moveAway)
      .field("clickOff", &LiftWhileHeld::clickOff)
      .field("clickOn", &LiftWhileHeld::clickOn)
      .field("spriteToChange", &LiftWhileHeld::spriteToChange)
      .field("changeSorting", &LiftWhileHeld::changeSorting)
      .field("sortingLayer", &LiftWhileHeld::sortingLayer);
}

void LiftWhileHeld::on_loaded() {
  // Checked at load because grab reads index 1 and let_go index 0 whenever the list is not empty.
  if (!spriteToChange.empty() && spriteToChange.size() != 2)
    throw std::invalid_argument("spriteToChange needs no sprite or two (released, held), not " +
                                std::to_string(spriteToChange.size()));
}

void LiftWhileHeld::update() {
  if (engine::Input::touch_count() == 0) return;
  const engine::TouchPhase phase = TouchQueries::getTouched_Phase2D(0);
  if (phase == engine::TouchPhase::began && TouchQueries::isClicked_2D(object().get_component<engine::BoxCollider2D>()))
    grab();
  // Not an else branch: a press that has just been grabbed moves the prop in the same frame, so
  // the lift shows at once.
  if (check) {
    const glm::vec2 t = TouchQueries::getPositionVector2();
    transform().set_position({t.x + offset.x, t.y + offset.y, transform().position().z});
  }
  // A touch the system takes away (focus lost) lets go as well, so the prop never stays lifted.
  if ((phase == engine::TouchPhase::ended || phase == engine::TouchPhase::canceled) && check) let_go();
}

void LiftWhileHeld::grab() {
  const glm::vec2 t = TouchQueries::getPositionVector2();
  const glm::vec3 p = transform().position();
  // With the prop at y 3, the touch at y 2.5 and moveAway 1, offset.y is 1.5, so the prop goes to
  // 4, one unit above where it stood.
  offset = {p.x - t.x, p.y + moveAway - t.y};
  check = true;
  Initial_posoition = p;
  set_shown(clickOff, false);
  if (changeSorting) {
    // Must be read before the next line overwrites it, or let_go would restore the held order.
    initlsort = sorting_of(object());
    set_sorting(object(), sortingLayer);
  }
  set_shown(clickOn, true);
  if (!spriteToChange.empty()) show_sprite(object(), spriteToChange[1]);
}

void LiftWhileHeld::let_go() {
  check = false;
  // Wherever the prop was carried, it returns to its place at the press, z included.
  transform().set_position(Initial_posoition);
  if (!spriteToChange.empty()) show_sprite(object(), spriteToChange[0]);
  set_shown(clickOff, true);
  if (changeSorting) set_sorting(object(), initlsort);
  set_shown(clickOn, false);
}

}  // namespace game
