#pragma once
// Achievement progress from props: handed to the live AchievementUpdater, when there is one.

#include <string>

#include "engine/core/Component.h"

namespace game {

// Adds `amount` to the achievement `key` through AchievementUpdater::Instance and logs the
// addition with the reporting behaviour's class; does nothing when no updater lives.
void add_progress(const engine::Component& from, const std::string& key, float amount);

}  // namespace game
