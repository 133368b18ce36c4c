#pragma once
// A persistent overlay canvas: drawn by each scene's main camera, its first child hidden on the
// splash and the main menu and at half size from the selection on; `play` starts the particle
// effect named "particles" 0.2 s later.
// Scenes name it "Dont_Destroy".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"

namespace game {

class FxCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Camera> cam;
  engine::Ref<engine::SceneObject> particles;

  static void reflect(engine::TypeBuilder<FxCanvas>& t);
  void start() override;
  void update() override;
  void play();
  void w8();
};

// The camera of the scene object tagged "MainCamera", or nullptr.
engine::ui::Camera* main_camera_object_camera();

}  // namespace game
