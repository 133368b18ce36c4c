#pragma once
// What the services put on the screen themselves: the desktop test networks' full-screen ad and
// banner strips, and the toasts. A persistent object holds its own canvas and camera; the camera
// draws after every other one without clearing, so the overlay lies above the whole game.
// Each frame (late update) it mirrors the running services; with nothing to show it is switched
// off entirely and the game renders as if it did not exist.

#include "app/overlay/BannerStrips.h"
#include "app/overlay/CornerSprites.h"
#include "app/overlay/TestAdView.h"
#include "app/overlay/ToastView.h"
#include "engine/core/Registry.h"

namespace overlay {

class ServiceOverlay : public engine::Behaviour {
 public:
  // Depth of the overlay's camera: above any camera a scene brings.
  static constexpr float camera_depth = 1.0e6f;
  static constexpr int canvas_sorting_order = 30000;

  void awake() override;
  void late_update() override;

 private:
  CornerSprites corners_;
  engine::Ref<engine::SceneObject> view_;  // camera and canvas, off while nothing shows
  BannerStrips banners_;
  TestAdView ad_;
  ToastView toast_;
};

// Creates the overlay's persistent object (once; later calls return the same overlay). Registers
// the types it uses. Call after the renderer has started so its rounded corners can be made.
ServiceOverlay& install_service_overlay();

}  // namespace overlay
