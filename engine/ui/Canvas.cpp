/*
 * Finds the camera a canvas is drawn by and keeps screen-space canvases fitted to it. A nested
 * canvas hands camera questions to its outermost ancestor canvas, so one tree shares one camera.
 * Canvases register themselves on construction, which lets follow_all_cameras() reach them and
 * refit the active ones in one pass.
 */
#include "engine/ui/Canvas.h"

#include "Instances.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine::ui {
namespace {

bool near(glm::vec3 a, glm::vec3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("render_mode", &Canvas::render_mode);
  t.field("world_camera", &Canvas::world_camera);
  t.field("sorting_order", &Canvas::sorting_order);
  t.field("override_sorting", &Canvas::override_sorting);
  t.field("plane_distance", &Canvas::plane_distance);
}

void Canvas::on_loaded() {
  if (!std::isfinite(plane_distance)) throw std::invalid_argument("plane_distance must be a number");
  // follow_camera() later sets a size and pivot on this transform, so the rect is switched on at
  // load.
  if (render_mode == RenderMode::screen_space_camera) transform().set_has_rect(true);
}

Canvas::Canvas() { detail::Instances<Canvas>::add(this); }
Canvas::~Canvas() { detail::Instances<Canvas>::remove(this); }

void Canvas::follow_all_cameras() {
  for (Canvas* c : detail::Instances<Canvas>::all())
    if (c->is_active_and_enabled() && !c->object().is_destroying()) c->follow_camera();
}

void Canvas::on_enable() { follow_camera(); }

Canvas* Canvas::root_canvas() {
  Canvas* root = this;
  // Walks to the top without stopping at the first match, so the outermost canvas wins; a disabled
  // one counts too.
  for (SceneObject* o = object().parent(); o; o = o->parent())
    if (Canvas* c = o->get_component<Canvas>()) root = c;
  return root;
}

bool Canvas::is_root() { return root_canvas() == this; }

Camera* Canvas::camera_if_set() {
  Canvas* root = root_canvas();
  if (root != this) return root->camera_if_set();
  return render_mode == RenderMode::world ? Camera::main() : world_camera.get();
}

Camera* Canvas::camera() {
  Canvas* root = root_canvas();
  if (root != this) return root->camera();
  Camera* c = camera_if_set();
  // A world canvas without a camera stays quiet, and the flag holds the others to one warning,
  // although this runs for each draw list.
  if (!c && render_mode != RenderMode::world && !warned_no_camera_ && is_active_and_enabled()) {
    warned_no_camera_ = true;
    log::warningf("Canvas {} has no world_camera: it is not drawn and takes no presses", describe());
  }
  return c;
}

void Canvas::follow_camera() {
  if (render_mode != RenderMode::screen_space_camera || !is_root()) return;
  Camera* cam = world_camera.get();
  if (!cam) return;
  Transform& t = transform();
  const Transform& ct = cam->transform();
  const glm::vec3 cam_pos = ct.position();
  const glm::vec3 position(cam_pos.x, cam_pos.y, cam_pos.z + plane_distance);
  // One canvas unit becomes one screen pixel: at 100 pixels per unit the scale is 0.01.
  const float scale = 1.0f / cam->pixels_per_unit();
  if (t.size() != glm::vec2(logical_width, logical_height)) t.set_size({logical_width, logical_height});
  if (t.pivot() != glm::vec2(0.5f, 0.5f)) t.set_pivot({0.5f, 0.5f});
  const glm::vec3 angles(0, 0, ct.euler_angles().z);
  if (!object().parent()) {
    // Values within the tolerance are left alone, so a still camera causes no transform writes.
    if (!near(t.local_position(), position, 1e-5f)) t.set_local_position(position);
    if (!near(t.local_euler_angles(), angles, 1e-4f)) t.set_local_euler_angles(angles);
    if (!near(t.local_scale(), glm::vec3(scale), 1e-7f)) t.set_local_scale(glm::vec3(scale));
    return;
  }
  // A canvas under a plain object: keep its world placement, whatever the parent does.
  const glm::vec3 parent_scale = object().parent()->transform().lossy_scale();
  if (!near(t.position(), position, 1e-5f)) t.set_position(position);
  if (std::fabs(t.euler_angles().z - angles.z) > 1e-3f) t.set_euler_angles(angles);
  // Dividing by the parent's scale cancels it: 0.01 under a parent scaled by 2 becomes 0.005. A
  // zero axis cannot be cancelled, so the local scale then stays as it is.
  if (parent_scale.x != 0 && parent_scale.y != 0 && parent_scale.z != 0) {
    const glm::vec3 local = glm::vec3(scale) / parent_scale;
    if (!near(t.local_scale(), local, 1e-7f)) t.set_local_scale(local);
  }
}

}  // namespace engine::ui
