#pragma once
// Shows the achievements button outside the splash.
// Scenes name it "chking".

#include "engine/core/Registry.h"

namespace game {

class AchievementsButtonReveal : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> achevmentbtn;
  static void reflect(engine::TypeBuilder<AchievementsButtonReveal>& t);
  void update() override;
  void ab_btn();
};

}  // namespace game
