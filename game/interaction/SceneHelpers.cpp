/*
 * Shared transform helpers: lookups that throw rather than hand back null, setters that change one
 * coordinate and write the whole vector back, and conversions into world space.
 */
#include "game/interaction/SceneHelpers.h"

#include <limits>
#include <stdexcept>

#include <glm/vec4.hpp>

#include "engine/ui/Camera.h"

namespace game {

engine::SceneObject& child_of(const engine::SceneObject& o, int index) {
  engine::SceneObject* c = o.transform().child(index);
  if (!c) throw std::runtime_error("'" + o.name() + "' has no child " + std::to_string(index));
  return *c;
}

// An index without a child throws before anything is shown or hidden.
void show_child(const engine::SceneObject& o, int index, bool shown) { child_of(o, index).set_active(shown); }

void set_local_z(engine::SceneObject& o, float z) {
  glm::vec3 p = o.transform().local_position();
  p.z = z;
  o.transform().set_local_position(p);
}

void set_world_z(engine::SceneObject& o, float z) {
  glm::vec3 p = o.transform().position();
  p.z = z;
  o.transform().set_position(p);
}

engine::Bounds2D world_rect(const engine::SceneObject& o) {
  const engine::Transform& t = o.transform();
  const glm::vec2 size = t.size();
  // The corners are relative to the pivot: size (100, 50) with pivot (0.5, 0.5) gives lo (-50,
  // -25) and hi (50, 25).
  const glm::vec2 lo = -t.pivot() * size, hi = (glm::vec2(1.f) - t.pivot()) * size;
  // The box starts inside out, so the first corner sets both min and max.
  engine::Bounds2D b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  // All four corners are needed because under a rotation any of them can be the outermost.
  for (const glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec2 w(t.local_to_world() * glm::vec4(c, 0.f, 1.f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

glm::vec3 screen_to_world(glm::vec3 screen) {
  engine::ui::Camera* cam = engine::ui::Camera::main();
  if (!cam) throw std::runtime_error("the scene has no main camera");
  return cam->screen_to_world(screen);
}

}  // namespace game
