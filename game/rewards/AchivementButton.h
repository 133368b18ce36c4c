#pragma once
// The achievements button: its badge counts the completed achievements waiting to be claimed,
// and it drops the achievements panel in.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

class AchivementButton : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> notificationCircle;
  engine::Ref<engine::ui::Text> notificationCircleText;
  engine::Ref<engine::SceneObject> content;  // the panel's content

  static void reflect(engine::TypeBuilder<AchivementButton>& t);
  void start() override;
  void update() override;
  void btn();
  void btnscale();
  void LevelUp();

 private:
  void show_badge();
};

}  // namespace game
