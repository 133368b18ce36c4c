/*
 * Defines the run-wide badge counter, which starts at 0.
 */
#include "game/rewards/Orv_GlobalConstant.h"

namespace game {

engine::PerRuntime<int> Orv_GlobalConstant::notificationCount{0};

}  // namespace game
