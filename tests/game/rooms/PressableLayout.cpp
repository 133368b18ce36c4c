/*
 * Lists the objects of the running world that take presses or can be dragged, each with the screen
 * rectangle it covers. pressables() gathers them by component type and asks screen_rect() for each
 * area, which projects a physics box through the main camera or maps a UI rectangle with its
 * local-to-screen matrix.
 */
#include "PressableLayout.h"

#include <algorithm>
#include <limits>

#include <glm/mat3x3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/DragAndDrop.h"
#include "game/rooms/EatScript.h"
#include "game/rooms/Eating_scene.h"

namespace testing_support {

namespace {

void grow(ScreenRect& r, glm::vec2 p) {
  r.min = glm::min(r.min, p);
  r.max = glm::max(r.max, p);
}

// Starts inside out, so the first grow() sets both corners to its point.
ScreenRect empty_rect() {
  return {glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
}

bool takes_presses(const engine::SceneObject& o) {
  const auto* g = o.get_component<engine::ui::Graphic>();
  return g && g->enabled() && g->raycast_target;
}

}  // namespace

ScreenRect screen_rect(const engine::SceneObject& o) {
  ScreenRect r = empty_rect();
  if (const auto* box = o.get_component<engine::BoxCollider2D>(); box && engine::ui::Camera::main()) {
    const engine::Bounds2D b = box->bounds();
    const engine::ui::Camera& cam = *engine::ui::Camera::main();
    for (glm::vec2 c : {b.min, b.max, glm::vec2(b.min.x, b.max.y), glm::vec2(b.max.x, b.min.y)})
      grow(r, glm::vec2(cam.world_to_screen({c, 0.f})));
    return r;
  }
  const auto m = engine::ui::local_to_screen(o);
  if (!m) return {};
  const glm::vec2 size = o.transform().size(), pivot = o.transform().pivot();
  // Corners relative to the pivot: a width of 100 with pivot 0.25 runs from -25 to 75.
  const glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.f) - pivot) * size;
  // All four corners are needed, because under rotation any of them can be the outermost.
  for (glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) grow(r, glm::vec2(*m * glm::vec3(c, 1.f)));
  return r;
}

std::vector<Pressable> pressables() {
  std::vector<Pressable> out;
  const auto add = [&](const engine::SceneObject& o, bool carried) {
    // The first entry for an object wins, so a button that is also draggable stays listed as not
    // carried.
    if (std::any_of(out.begin(), out.end(), [&](const Pressable& p) { return p.object == &o; })) return;
    out.push_back({&o, o.name(), screen_rect(o), carried});
  };
  for (auto* b : engine::SceneObject::find_objects_of_type<engine::ui::Button>()) {
    const engine::SceneObject& o = b->object();
    // Stars and buttons are hidden by scaling them to zero while they stay active, so the scale is
    // checked too.
    if (b->enabled() && o.active_in_hierarchy() && takes_presses(o) && o.transform().local_scale().x != 0.f) add(o, false);
  }
  for (auto* body : engine::SceneObject::find_objects_of_type<engine::Rigidbody2D>()) {
    const engine::SceneObject& o = body->object();
    if (game::DragAndDrop::is_draggable(o) && o.active_in_hierarchy()) add(o, true);
  }
  // These two kinds skip the button and drag conditions above.
  for (auto* e : engine::SceneObject::find_objects_of_type<game::Eating_scene>()) add(e->object(), false);
  for (auto* e : engine::SceneObject::find_objects_of_type<game::EatScript>()) add(e->object(), false);
  return out;
}

}  // namespace testing_support
