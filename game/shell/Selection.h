#pragma once
// The room selection: a turning sun, one button per room, and the banner asked for every frame.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

class Selection : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> sun;
  std::vector<engine::Ref<engine::ui::Button>> LevelButtons;

  static void reflect(engine::TypeBuilder<Selection>& t);
  void start() override;
  void update() override;

  void Home();
  // Steps the ad sequence, then loads `SceneName`.
  void LoadScene(std::string SceneName);
};

}  // namespace game
