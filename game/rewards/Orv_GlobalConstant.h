#pragma once
// Run-wide counters of the achievements (not stored).

#include "engine/core/Runtime.h"

namespace game {

class Orv_GlobalConstant {
 public:
  // Completed achievements waiting to be claimed: the number on the achievements button's badge.
  static engine::PerRuntime<int> notificationCount;
};

}  // namespace game
