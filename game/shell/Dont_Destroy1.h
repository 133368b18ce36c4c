#pragma once
// A second persistent overlay canvas (it holds the parental gate), drawn by each scene's main camera.

#include "engine/core/Registry.h"
#include "engine/ui/Camera.h"

namespace game {

class Dont_Destroy1 : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Camera> cam;

  static void reflect(engine::TypeBuilder<Dont_Destroy1>& t);
  void start() override;
  void update() override;
};

}  // namespace game
