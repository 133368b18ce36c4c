/*
 * Puts banners, the test ad and toasts on one canvas with its own camera, and refreshes them from
 * the services each frame. install_service_overlay() creates the persistent object, awake() builds
 * the view beneath it, and late_update() passes the current state to the three parts and switches
 * the view by what they report. The parts share one set of corner sprites.
 */
#include "app/overlay/ServiceOverlay.h"

#include "app/overlay/OverlayStyle.h"
#include "app/overlay/UiParts.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "services/Runtime.h"

namespace overlay {

void ServiceOverlay::awake() {
  engine::SceneObject* view = engine::SceneObject::create("ServiceOverlayView", &object());
  view_ = view;
  view->set_layer(unsaved_layer);

  auto& camera = engine::SceneObject::create("ServiceOverlayCamera", view)->add_component<engine::ui::Camera>();
  camera.clear_flags = engine::ui::ClearFlags::nothing;  // the game's cameras have drawn the frame already
  camera.depth = camera_depth;
  camera.culling_mask = 0;  // world sprites are the game cameras' to draw

  engine::SceneObject* canvas_object = engine::SceneObject::create("ServiceOverlayCanvas", view);
  canvas_object->set_layer(unsaved_layer);
  auto& canvas = canvas_object->add_component<engine::ui::Canvas>();
  canvas.world_camera = &camera;
  canvas.sorting_order = canvas_sorting_order;
  canvas_object->transform().set_size({style::screen_width, style::screen_height});

  // Painter's order: banners, then the full-screen ad over them, then toasts over everything.
  banners_.build(*canvas_object);
  ad_.build(*canvas_object, corners_);
  toast_.build(*canvas_object, corners_);
  // Starts switched off; late_update() turns it on once a part has something to show.
  view->set_active(false);
}

void ServiceOverlay::late_update() {
  bool shows = false;
  if (services::running()) {
    services::Services& s = services::current();
    // `|=` does not short-circuit, so all three parts are updated even when the first already
    // shows something; with `||` a visible banner would keep the ad and toast from updating.
    shows |= banners_.show(s.banners()) > 0;
    shows |= ad_.show(s.ad_overlay());
    shows |= toast_.update(s.toasts().current(), engine::Time::unscaled_delta_time());
  } else {
    // Empty input makes the parts drop whatever they showed before the services stopped.
    banners_.show({});
    ad_.show(std::nullopt);
    toast_.update(std::nullopt, engine::Time::unscaled_delta_time());
  }
  engine::SceneObject* view = view_.get();
  if (!view) return;
  // Only the child view is switched, not the object carrying this behaviour, and only when the
  // state changes.
  if (view->active_self() != shows) view->set_active(shows);
}

ServiceOverlay& install_service_overlay() {
  engine::ui::register_all();
  engine::register_type<ServiceOverlay>("ServiceOverlay");
  // A second call finds the first overlay here, so there are never two drawing the same ads.
  if (ServiceOverlay* existing = engine::SceneObject::find_object_of_type<ServiceOverlay>()) return *existing;
  engine::SceneObject* root = engine::SceneObject::create("ServiceOverlay");
  root->set_layer(unsaved_layer);
  // main installs the overlay before it loads the first scene, so the object has to survive scene
  // loads.
  engine::dont_destroy_on_load(root);
  engine::log::info("Service overlay installed: test ads, banners and toasts are drawn above the game");
  return root->add_component<ServiceOverlay>();
}

}  // namespace overlay
