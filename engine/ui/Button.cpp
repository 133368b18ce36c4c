/*
 * Runs a button's click and its colour: click() fires on_click only while the button can be used,
 * and late_update() tints one graphic from the button's state and the press that EventSystem
 * holds.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("on_click", &Button::on_click);
  t.field("target_graphic", &Button::target_graphic);
  t.field("normal_color", &Button::normal_color);
  t.field("pressed_color", &Button::pressed_color);
  t.field("disabled_color", &Button::disabled_color);
  t.op("click", &Button::click);
}

bool Button::is_interactable() const { return interactable && is_active_and_enabled() && !object().is_destroying(); }

void Button::click() {
  if (is_interactable()) on_click.invoke();
}

Graphic* Button::shown_graphic() const {
  // An explicit target wins; otherwise the graphic on the button's own object is used, and that
  // may be null.
  if (Graphic* g = target_graphic.get()) return g;
  return object().get_component<Graphic>();
}

void Button::late_update() {
  Graphic* g = shown_graphic();
  if (!g) return;
  if (!interactable) g->set_tint(disabled_color);
  else if (EventSystem::pressed_object() == &object()) g->set_tint(pressed_color);
  else g->set_tint(normal_color);
}

void Button::on_disable() {
  // Puts back white so the tint of the last state does not stay on the graphic.
  if (Graphic* g = shown_graphic()) g->set_tint(Color::white());
}

}  // namespace engine::ui
