#include "game/interaction/Progress.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/rewards/AchievementUpdater.h"

namespace game {

namespace {
std::uint64_t held_through = 0;
bool holding = false;
}  // namespace

void hold_progress_through_frame(std::uint64_t last_frame) {
  held_through = last_frame;
  holding = last_frame > 0;  // 0 ends the hold
}

void add_progress(const engine::Component& from, const std::string& key, float amount) {
  AchievementUpdater* updater = AchievementUpdater::Instance.get();
  if (!updater) return;
  if (holding && engine::Time::frame_count() <= held_through) {
    engine::log::debugf("{}: {} towards \"{}\" held back (a restored room)", from.type_name(), amount, key);
    return;
  }
  engine::log::infof("{}: {} towards \"{}\"", from.type_name(), amount, key);
  updater->Add(key, amount);
}

}  // namespace game
