#pragma once
// Progress towards achievements and its notifications; persistent, one instance (the first to wake).

#include <map>
#include <string>
#include <tuple>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class AchivementUnlockNotification;

class AchievementUpdater : public engine::Behaviour {
 public:
  static engine::Ref<AchievementUpdater> Instance;
  engine::Ref<AchivementUnlockNotification> achivementUnlockNotification;
  engine::Ref<AchivementUnlockNotification> achivementUpdateNotification;
  std::map<int, std::tuple<std::string, float, float>> dictionaryToQue;
  bool playing = false;
  int count = 0;
  float data = 0;

  static void reflect(engine::TypeBuilder<AchievementUpdater>& t);
  void awake() override;
  // Adds `progress` to the achievement `name` (its key) and notifies.
  void Add(std::string name, float progress);
};

}  // namespace game
