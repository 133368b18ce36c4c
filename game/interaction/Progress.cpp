/*
 * Looks up the current AchievementUpdater on each call and passes the amount on; without one the
 * amount is dropped, not kept for later.
 */
#include "game/interaction/Progress.h"

#include "engine/core/Log.h"
#include "game/rewards/AchievementUpdater.h"

namespace game {

void add_progress(const engine::Component& from, const std::string& key, float amount) {
  AchievementUpdater* updater = AchievementUpdater::Instance.get();
  if (!updater) return;
  engine::log::infof("{}: {} towards \"{}\"", from.type_name(), amount, key);
  updater->Add(key, amount);
}

}  // namespace game
