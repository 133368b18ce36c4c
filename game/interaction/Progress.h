#pragma once
// Achievement progress from props: handed to the live AchievementUpdater, when there is one.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

// Adds `amount` to the achievement `key` through AchievementUpdater::Instance and logs the
// addition with the reporting behaviour's class; does nothing when no updater lives.
void add_progress(const engine::Component& from, const std::string& key, float amount);

// Progress reported up to and including frame `last_frame` is dropped with a debug line: a room
// put back as the child left it makes its first contacts again without earning anything. 0 ends
// a hold.
void hold_progress_through_frame(std::uint64_t last_frame);

}  // namespace game
