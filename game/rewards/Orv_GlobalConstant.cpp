/*
 * Defines the badge counter, which starts each run at zero.
 */
#include "game/rewards/Orv_GlobalConstant.h"

namespace game {

int Orv_GlobalConstant::notificationCount = 0;

}  // namespace game
