#pragma once
// A second persistent overlay canvas (it holds the parental gate), drawn by each scene's main camera.
// Scenes name it "Dont_Destroy1".

#include "engine/core/Registry.h"
#include "engine/ui/Camera.h"

namespace game {

class ParentalGateCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Camera> cam;

  static void reflect(engine::TypeBuilder<ParentalGateCanvas>& t);
  void start() override;
  void update() override;
};

}  // namespace game
