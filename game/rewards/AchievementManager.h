#pragma once
// The achievements panel: builds one row per achievement each time it is shown, and keeps the
// run-wide lists of keys and targets that AchievementUpdater::Add looks keys up in.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/rewards/Achievement.h"

namespace game {

class AchievementItem;

class AchievementManager : public engine::Behaviour {
 public:
  // Parallel lists of every listed achievement's key and target, for the whole run.
  static engine::PerRuntime<std::vector<std::string>> achivementKeys;
  static engine::PerRuntime<std::vector<float>> achivementTargetPrograss;

  std::vector<Achievement> Achievements;
  std::vector<engine::Ref<engine::SceneObject>> achievementsRows;  // one row (with an AchievementItem) per achievement
  engine::Ref<engine::SceneObject> achivementContainer;             // rows are moved under it when set
  std::vector<engine::Ref<engine::SceneObject>> AchivementObjGenrated;  // rows shown by the last build
  bool getAllTargetProcess = false;  // this panel has been built once
  engine::Ref<AchievementItem> itemInfo;

  static void reflect(engine::TypeBuilder<AchievementManager>& t);
  void on_enable() override;
  void InitaiteAchivement();
  void Close();

 private:
  void fill_row(const Achievement& a, engine::SceneObject& row, bool first_build);
};

}  // namespace game
