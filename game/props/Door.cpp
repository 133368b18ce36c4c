#include "game/props/Door.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "game/props/Serving.h"

namespace game {

namespace {

void shift(engine::SceneObject& leaf, glm::vec2 offset, glm::vec2 scale_change, float sign) {
  engine::Transform& t = leaf.transform();
  glm::vec3 p = t.position();
  t.set_position({p.x + sign * offset.x, p.y + sign * offset.y, p.z});
  glm::vec3 s = t.local_scale();
  t.set_local_scale({s.x + sign * scale_change.x, s.y + sign * scale_change.y, s.z});
}

// Distance along one axis from the pivot to the edge that stays put, in the leaf's unscaled canvas
// units: the open offset moves the pivot by as much as the scale change moves that edge. Rounded
// to the thousandth of a unit that scene files are written in.
double fixed_edge(float offset, float scale_change, float units_per_world) {
  const double e = -double(offset) * units_per_world / double(scale_change);
  return std::round(e * 1000.0) / 1000.0;
}

// A pivot as scene files write it, to five decimals (well under a thousandth of a unit on a leaf).
float pivot_value(double p) { return float(std::round(p * 1e5) / 1e5); }

}  // namespace

void Door::reflect(engine::TypeBuilder<Door>& t) {
  t.field("operation", &Door::operation)
      .field("key", &Door::key)
      .field("open", &Door::open)
      .field("close", &Door::close)
      .field("colliders", &Door::colliders)
      .field("offset", &Door::offset)
      .field("scale_change", &Door::scale_change)
      .field("apply_offset", &Door::apply_offset)
      .field("apply_scale_change", &Door::apply_scale_change)
      .field("hinge", &Door::hinge)
      .field("doorway", &Door::doorway)
      .field("units_per_world", &Door::units_per_world)
      .field("press_area", &Door::press_area);
}

void Door::on_loaded() {
  placed_scale_ = transform().local_scale();
  if (apply_offset == glm::vec2(0.f) && apply_scale_change == glm::vec2(0.f)) {
    apply_offset = offset;
    apply_scale_change = scale_change;
  }
  // The leaf starts open, as placed: drawn with `open` unless the scene gave its image a sprite.
  if (auto* image = object().get_component<engine::ui::Image>(); image && image->sprite.path().empty()) image->sprite = open;
  if (hinge.empty()) return;
  if (hinge != "left" && hinge != "right") throw std::invalid_argument("hinge must be \"left\", \"right\" or empty");
  if (!(units_per_world > 0) || !std::isfinite(units_per_world))
    throw std::invalid_argument("units_per_world must be above 0");
  engine::Transform& t = transform();
  const glm::vec2 size = t.size();
  if (!(size.x > 0) || !(size.y > 0)) throw std::invalid_argument("a hinged door needs a size");
  glm::vec2 pivot = t.pivot();
  // Edges that stay put, measured from the pivot: the hinge edge and the sill.
  double ex = hinge == "left" ? -double(pivot.x) * size.x : (1.0 - pivot.x) * size.x;
  double ey = -double(pivot.y) * size.y;
  if (scale_change.x != 0) {
    ex = fixed_edge(offset.x, scale_change.x, units_per_world);
    pivot.x = pivot_value(hinge == "left" ? -ex / size.x : 1.0 - ex / size.x);
  } else if (offset.x != 0) {
    throw std::invalid_argument("a hinged door that moves sideways must change its width");
  }
  if (scale_change.y != 0) {
    ey = fixed_edge(offset.y, scale_change.y, units_per_world);
    pivot.y = pivot_value(-ey / size.y);
  } else if (offset.y != 0) {
    throw std::invalid_argument("a hinged door that moves up or down must change its height");
  }
  t.set_pivot(pivot);
  const glm::vec3 s = t.local_scale();
  const glm::vec3 p = t.local_position();
  t.set_local_position({float(doorway.x - s.x * ex), float(doorway.y - s.y * ey), p.z});
}

void Door::set_colliders_trigger(bool trigger) {
  for (const auto& c : colliders) {
    engine::Ref<engine::SceneObject> ref(c);
    ref->get<engine::BoxCollider2D>().set_trigger(trigger);
  }
}

void Door::keep_press_area() {
  engine::SceneObject* area = press_area.get();
  if (!area || !area->transform().parent()) return;
  const glm::vec3 s = area->transform().parent()->transform().local_scale();
  const auto ratio = [](float placed, float now) { return std::abs(now) > 1e-3f ? placed / now : 1.f; };
  area->transform().set_local_scale({ratio(placed_scale_.x, s.x), ratio(placed_scale_.y, s.y), 1.f});
}

void Door::toggle(engine::SceneObject& leaf) {
  const bool was_closed = closed;
  closed = !closed;  // flipped first: a failure below leaves it flipped
  auto& image = leaf.get<engine::ui::Image>();
  if (was_closed) {
    if (!key.empty()) engine::Settings::set_int(key, 1);
    image.sprite = open;
    set_colliders_trigger(false);
    shift(leaf, offset, scale_change, +1.f);
  } else {
    if (!key.empty()) engine::Settings::set_int(key, 0);
    image.sprite = close;
    set_colliders_trigger(true);
    shift(leaf, offset, scale_change, -1.f);
  }
  keep_press_area();
}

void Door::apply(engine::SceneObject& leaf) {
  auto& image = leaf.get<engine::ui::Image>();
  if (closed) {
    image.sprite = close;
    set_colliders_trigger(true);
  } else {
    image.sprite = open;
    set_colliders_trigger(false);
    shift(leaf, apply_offset, apply_scale_change, +1.f);
  }
  keep_press_area();
}

Door& Door::serving(std::string_view op) { return props::serving<Door>(op); }

}  // namespace game
