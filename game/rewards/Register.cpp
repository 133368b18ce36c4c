/*
 * Registers the behaviours of the rewards with the engine, each under a string equal to its class
 * name. A single call to register_types does it all.
 */
#include "game/rewards/Register.h"

#include "game/rewards/AchievementItem.h"
#include "game/rewards/AchievementManager.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rewards/AchivementButton.h"
#include "game/rewards/AchivementUnlockNotification.h"
#include "game/rewards/Orv_GameData.h"
#include "game/rewards/Orv_GlobalConstant.h"
#include "game/rewards/flying_star.h"
#include "game/rewards/gift_Script.h"
#include "game/rewards/star_gotopos.h"
#include "game/rewards/star_random_spawn.h"

namespace game::rewards {

// A new rewards behaviour needs its own line here. Orv_GlobalConstant has none because it is not a
// Behaviour: it has no reflect and holds just a static counter.
void register_types() {
  engine::register_type<Orv_GameData>("Orv_GameData");
  engine::register_type<AchievementUpdater>("AchievementUpdater");
  engine::register_type<AchivementUnlockNotification>("AchivementUnlockNotification");
  engine::register_type<AchievementManager>("AchievementManager");
  engine::register_type<AchievementItem>("AchievementItem");
  engine::register_type<AchivementButton>("AchivementButton");
  engine::register_type<star_gotopos>("star_gotopos");
  engine::register_type<flying_star>("flying_star");
  engine::register_type<star_random_spawn>("star_random_spawn");
  engine::register_type<gift_Script>("gift_Script");
}

}  // namespace game::rewards
