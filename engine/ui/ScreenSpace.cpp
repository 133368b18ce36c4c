/*
 * Converts between an object's local plane and screen points, using the camera of its outermost
 * canvas or, outside a canvas, the main camera. local_to_screen builds the matrix, screen_to_local
 * inverts it, and screen_point_of picks one representative point for an object. A missing camera
 * yields an empty result, so callers must check.
 */
#include "engine/ui/ScreenSpace.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine::ui {
namespace {

constinit PerRuntime<WorldCentreSource> centre_source_value;

WorldCentreSource& centre_source() {
  return *centre_source_value;
}

}  // namespace

// Keeps x, y and translation and drops depth, so a point (x, y, 1) maps as the 4x4 matrix maps (x,
// y, 0, 1).
glm::mat3 flatten(const glm::mat4& m) {
  glm::mat3 r(1.0f);
  r[0] = glm::vec3(m[0].x, m[0].y, 0);
  r[1] = glm::vec3(m[1].x, m[1].y, 0);
  r[2] = glm::vec3(m[3].x, m[3].y, 1);
  return r;
}

Canvas* root_canvas_of(const SceneObject& o) {
  Canvas* root = nullptr;
  // Runs on to the topmost parent without stopping, so an outer canvas replaces a nested one.
  for (const SceneObject* p = &o; p; p = p->parent())
    if (Canvas* c = p->get_component<Canvas>()) root = c;
  return root;
}

Camera* camera_of(const SceneObject& o) {
  if (Canvas* c = root_canvas_of(o)) return c->camera();
  return Camera::main();
}

std::optional<glm::mat3> local_to_screen(const SceneObject& o) {
  Camera* cam = camera_of(o);
  if (!cam) return std::nullopt;
  return cam->world_to_screen_matrix() * flatten(o.transform().local_to_world());
}

std::optional<glm::vec2> screen_to_local(const SceneObject& o, glm::vec2 screen) {
  const auto m = local_to_screen(o);
  if (!m) return std::nullopt;
  const float det = glm::determinant(*m);
  // Written as a negation so that NaN is refused too, along with a zero scale, which has no
  // inverse.
  if (!(std::fabs(det) > 1e-12f)) return std::nullopt;
  return glm::vec2(glm::inverse(*m) * glm::vec3(screen, 1));
}

bool rect_contains(glm::vec2 size, glm::vec2 pivot, glm::vec2 p) {
  // A negative size swaps the corners, hence the min and max below; points on the edge count as
  // inside.
  const glm::vec2 lo = -pivot * size, hi = lo + size;
  return p.x >= std::min(lo.x, hi.x) && p.x <= std::max(lo.x, hi.x) && p.y >= std::min(lo.y, hi.y) &&
         p.y <= std::max(lo.y, hi.y);
}

std::optional<glm::vec2> screen_point_of(const SceneObject& o, std::string* why) {
  const auto fail = [&](std::string reason) -> std::optional<glm::vec2> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (root_canvas_of(o)) {
    const auto m = local_to_screen(o);
    if (!m) return fail("'" + o.name() + "' is in a canvas that no camera shows");
    const Transform& t = o.transform();
    const glm::vec2 centre = (glm::vec2(0.5f) - t.pivot()) * t.size();
    return glm::vec2(*m * glm::vec3(centre, 1));
  }
  Camera* cam = Camera::main();
  if (!cam) return fail("there is no main camera to place '" + o.name() + "' on screen");
  std::optional<glm::vec2> world;
  // The registered source goes first, then the sprite's bounds, then the bare position; each is
  // tried only if the one before gave nothing.
  if (centre_source()) world = centre_source()(o);
  if (!world)
    if (auto* sr = o.get_component<SpriteRenderer>())
      if (auto b = sr->bounds()) world = b->center();
  if (!world) world = glm::vec2(o.transform().position());
  return glm::vec2(cam->world_to_screen({*world, 0}));
}

void set_world_centre_source(WorldCentreSource source) { centre_source() = std::move(source); }

}  // namespace engine::ui
