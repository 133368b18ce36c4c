#pragma once
// Access to the stored achievement data: progress, the unlocked flags and the claimed flags.
// Persistent, one instance (the first to wake). The reads and writes work on the stored settings
// directly, so they also serve before the instance exists.

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class Orv_GameData : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<Orv_GameData>> Instance;

  static void reflect(engine::TypeBuilder<Orv_GameData>& t);
  void awake() override;

  // The float stored under `name` (0 when absent).
  static float GetAchievementProgressData(const std::string& name);
  static void SetAchievementProgressData(const std::string& name, float prograss);
  // The int stored under `name` is 1.
  static bool GetAchievemenClaim(const std::string& name);
  static void SetAchievemenClaim(const std::string& name, bool value);
  // The int stored under `name` + "unlock" is 1.
  static bool GetAchievemenIsUnlock(const std::string& name);
  static void SetAchievemenIsUnlock(const std::string& name, bool value);
};

}  // namespace game
