#include "game/rewards/AchievementUpdater.h"

// The achievements' owner fills this in.

namespace game {

engine::Ref<AchievementUpdater> AchievementUpdater::Instance;

void AchievementUpdater::reflect(engine::TypeBuilder<AchievementUpdater>&) {}
void AchievementUpdater::awake() {
  if (!Instance) Instance = this;
}
void AchievementUpdater::Add(std::string, float) {}

}  // namespace game
