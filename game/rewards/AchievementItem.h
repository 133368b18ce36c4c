#pragma once
// One row of the achievements panel: icon, title, description, progress bar and text, reward,
// and the claim button of a completed achievement.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class AchievementItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> image;  // the icon
  engine::Ref<engine::ui::Text> name;
  engine::Ref<engine::ui::Text> Description;
  engine::Ref<engine::ui::Text> rewardText;
  engine::Ref<engine::ui::Text> target;
  engine::Ref<engine::ui::Text> curentProgress;
  std::string key;
  engine::Ref<engine::SceneObject> claimedImage;
  engine::Ref<engine::SceneObject> rewardImage;
  engine::Ref<engine::SceneObject> claimBtn;
  engine::Ref<engine::SceneObject> achevmenticon;
  engine::Ref<engine::SceneObject> fill;
  engine::Ref<engine::SceneObject> background;
  engine::Ref<engine::ui::Image> progressSlider;  // filled horizontally
  float currentp = 0;
  float targetP = 0;
  bool chk = false;  // claimed in this panel

  static void reflect(engine::TypeBuilder<AchievementItem>& t);
  void start() override;
  void update() override;
  void SetProgressBar();
  void ClaimBtn();
};

}  // namespace game
