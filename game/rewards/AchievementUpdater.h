#pragma once
// Progress towards achievements and its notifications; persistent, one instance (the first to wake).
//
// Add() sums progress in the stored settings. Below the target, each addition is queued and shown
// on the progress notification, one after another, 2 s each, 0.1 s apart. Reaching the target
// unlocks the achievement once and shows the unlock notification, outside the queue.

#include <map>
#include <string>
#include <tuple>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class AchivementUnlockNotification;

class AchievementUpdater : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<AchievementUpdater>> Instance;
  engine::Ref<AchivementUnlockNotification> achivementUnlockNotification;
  engine::Ref<AchivementUnlockNotification> achivementUpdateNotification;
  // Sequence number -> (key, amount added, progress before the addition).
  std::map<int, std::tuple<std::string, float, float>> dictionaryToQue;
  bool playing = false;  // a queued entry is on screen
  int count = 0;         // the last sequence number used
  float data = 0;        // the progress before the current addition

  static constexpr float queue_gap_seconds = 0.1f;

  static void reflect(engine::TypeBuilder<AchievementUpdater>& t);
  void awake() override;
  void late_update() override;
  // Adds `progress` to the achievement `name` (its key) and notifies.
  void Add(std::string name, float progress);
  // Shows the next queued entry unless one is on screen.
  void StartShowNotification();
  engine::Routine<> callingNotification();
  void CallToUpdateNotification(const std::string& name, float progress, float preValue, int key);

 private:
  void show(AchivementUnlockNotification* n, const char* which);
};

}  // namespace game
