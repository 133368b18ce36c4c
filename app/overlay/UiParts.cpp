/*
 * Creates the overlay's elements with their images and texts, and offers setters that compare
 * before they write. Views use the first group while building and the second on every frame, where
 * an unchanged value costs only a comparison.
 */
#include "app/overlay/UiParts.h"

namespace overlay {

engine::SceneObject& make_element(std::string name, engine::SceneObject& parent, glm::vec2 position, glm::vec2 size) {
  engine::SceneObject* o = engine::SceneObject::create(std::move(name), &parent);
  o->set_layer(unsaved_layer);
  engine::Transform& t = o->transform();
  t.set_local_position({position, 0});
  t.set_size(size);
  return *o;
}

engine::ui::Image& add_image(engine::SceneObject& o, engine::Color color, bool takes_presses) {
  auto& image = o.add_component<engine::ui::Image>();
  image.color = color;
  image.raycast_target = takes_presses;
  return image;
}

engine::ui::Text& add_text(engine::SceneObject& o, engine::Color color, float font_size, engine::ui::Alignment alignment) {
  auto& text = o.add_component<engine::ui::Text>();
  text.color = color;
  text.set_font_size(font_size);
  text.alignment = alignment;
  text.raycast_target = false;
  return text;
}

void place_rect(engine::SceneObject& o, glm::vec2 position, glm::vec2 size) {
  engine::Transform& t = o.transform();
  // Keeps the element's own depth, since callers give only x and y.
  const glm::vec3 p{position, t.local_position().z};
  if (t.local_position() != p) t.set_local_position(p);
  if (t.size() != size) t.set_size(size);
}

void set_shown(engine::SceneObject* o, bool on) {
  // A null object is ignored, so callers can pass the result of a reference's get() directly. The
  // same holds for the two setters below.
  if (o && o->active_self() != on) o->set_active(on);
}

void set_text(engine::ui::Text* t, std::string_view value) {
  if (t && t->text != value) t->text.assign(value);
}

void set_color(engine::ui::Graphic* g, engine::Color color) {
  if (g && !(g->color == color)) g->color = color;
}

}  // namespace overlay
