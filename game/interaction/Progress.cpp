/*
 * Props report achievement progress through one gate, which either forwards it to the live updater
 * or drops it while a hold lasts. The hold is kept per runtime and is set separately from the
 * reports it affects.
 */
#include "game/interaction/Progress.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/rewards/AchievementUpdater.h"

namespace game {

namespace {
struct Hold {
  std::uint64_t through = 0;
  bool holding = false;
};
engine::PerRuntime<Hold> hold;
}  // namespace

void hold_progress_through_frame(std::uint64_t last_frame) {
  hold->through = last_frame;
  hold->holding = last_frame > 0;  // 0 ends the hold
}

void add_progress(const engine::Component& from, const std::string& key, float amount) {
  AchievementUpdater* updater = AchievementUpdater::Instance->get();
  if (!updater) return;
  // The hold runs out by itself: with `through` at 120, frame 120 is still dropped and frame 121
  // counts, although `holding` stays true.
  if (hold->holding && engine::Time::frame_count() <= hold->through) {
    engine::log::debugf("{}: {} towards \"{}\" held back (a restored room)", from.type_name(), amount, key);
    return;
  }
  engine::log::infof("{}: {} towards \"{}\"", from.type_name(), amount, key);
  updater->Add(key, amount);
}

}  // namespace game
