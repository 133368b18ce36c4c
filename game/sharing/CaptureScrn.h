#pragma once
// A capture button: it hides the scene's buttons (the object named "buttons") for a picture of the
// room, and shows them again once the frame without them has been drawn. The first one becomes
// persistent and serves every scene after it with its own camera button, shown where a scene has
// "buttons" to clear away; another one (a test panel's) serves its own scene's buttons.

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace game {

class CaptureScrn : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<CaptureScrn>> Instance;
  engine::Ref<engine::SceneObject> BtnHome;  // "buttons" of the scene on show, found as each scene starts
  // Scene data, both optional: the camera button (shown only while the scene has "buttons") and a
  // white picture that flashes as the buttons come back.
  engine::Ref<engine::SceneObject> captureButton;
  engine::Ref<engine::ui::Image> flash;

  static constexpr float flash_seconds = 0.35f;

  static void reflect(engine::TypeBuilder<CaptureScrn>& t);
  void awake() override;
  void start() override;
  void update() override;

  void CaptureButtonUp();
  void CaptureScreen();
  void enableButtons();
  void disableButtons();

  bool capturing() const { return capturing_; }

 private:
  engine::Routine<> capture();
  void find_buttons();

  // The scene whose "buttons" were looked for: its main camera, gone once that scene is.
  engine::Ref<engine::SceneObject> scene_marker_;
  bool looked_ = false;
  bool capturing_ = false;
  float flash_left_ = 0;
};

}  // namespace game
