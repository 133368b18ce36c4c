#pragma once
// Shows the achievements button outside the splash.

#include "engine/core/Registry.h"

namespace game {

class chking : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> achevmentbtn;
  static void reflect(engine::TypeBuilder<chking>& t);
  void update() override;
  void ab_btn();
};

}  // namespace game
