#pragma once
// An older capture button: it only hides the scene's buttons (the object named "buttons") and
// writes where pictures would go; enableButtons shows them again.

#include "engine/core/Registry.h"

namespace game {

class CaptureScrn : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> BtnHome;  // "buttons", found when the scene starts

  static void reflect(engine::TypeBuilder<CaptureScrn>& t);
  void start() override;

  void CaptureButtonUp();
  void CaptureScreen();
  void enableButtons();
  void disableButtons();
};

}  // namespace game
