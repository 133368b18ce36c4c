/*
 * Finds the camera tagged "MainCamera" and converts points between world and logical screen
 * through an orthographic view. Both conversions go through world_to_screen_matrix, one of them by
 * its inverse, so they undo each other. The scale divides by the orthographic size, which is why
 * loading and the setter both insist on a finite size above zero.
 */
#include "engine/ui/Camera.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("orthographic_size", &Camera::orthographic_size_);
  t.field("background_color", &Camera::background_color);
  t.field("clear_flags", &Camera::clear_flags);
  t.field("depth", &Camera::depth);
  t.field("culling_mask", &Camera::culling_mask);
}

void Camera::on_loaded() {
  // The negated comparison also catches NaN, for which every ordering test is false.
  if (!(orthographic_size_ > 0) || !std::isfinite(orthographic_size_))
    throw std::invalid_argument("orthographic_size must be a number above 0");
}

Camera* Camera::main() {
  static PerRuntime<Ref<Camera>> cached_slot;
  Ref<Camera>& cached = *cached_slot;
  // Tag, enabled state and lifetime can change after caching, so each call checks them again
  // before trusting the cached camera.
  if (Camera* c = cached.get();
      c && c->is_active_and_enabled() && !c->object().is_destroying() && c->object().compare_tag("MainCamera"))
    return c;
  cached = nullptr;
  for (SceneObject* o : SceneObject::find_objects_with_tag("MainCamera"))
    for (Camera* c : o->get_components<Camera>())
      if (c->is_active_and_enabled()) {
        cached = c;
        return c;
      }
  return nullptr;
}

void Camera::set_orthographic_size(float half_height) {
  if (!(half_height > 0) || !std::isfinite(half_height)) {
    log::errorf("Camera {}: orthographic size {} ignored, it must be above 0", describe(), half_height);
    return;
  }
  orthographic_size_ = half_height;
}

// The size is half the visible height: a logical height of 1000 with size 5 gives 500 / 5 = 100
// pixels per unit.
float Camera::pixels_per_unit() const { return (logical_height * 0.5f) / orthographic_size_; }

glm::mat3 Camera::world_to_screen_matrix() const {
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  const float angle = glm::radians(t.euler_angles().z);
  const float ppu = pixels_per_unit();
  const float c = std::cos(-angle) * ppu, s = std::sin(-angle) * ppu;
  // screen = centre + ppu * R(-angle) * (world - camera)
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c, s, 0);
  m[1] = glm::vec3(-s, c, 0);
  // The third column is the translation. It subtracts the rotated, scaled camera position, so the
  // camera's own position lands exactly on the screen centre.
  m[2] = glm::vec3(logical_width * 0.5f - (c * p.x - s * p.y), logical_height * 0.5f - (s * p.x + c * p.y), 1);
  return m;
}

glm::vec3 Camera::world_to_screen(glm::vec3 world) const {
  const glm::vec3 s = world_to_screen_matrix() * glm::vec3(world.x, world.y, 1);
  // z carries depth relative to the camera; screen_to_world adds the camera's z back.
  return {s.x, s.y, world.z - transform().position().z};
}

glm::vec3 Camera::screen_to_world(glm::vec3 screen) const {
  const glm::vec3 w = glm::inverse(world_to_screen_matrix()) * glm::vec3(screen.x, screen.y, 1);
  return {w.x, w.y, transform().position().z + screen.z};
}

}  // namespace engine::ui
