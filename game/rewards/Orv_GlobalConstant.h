#pragma once
// Run-wide counters of the achievements (not stored).

namespace game {

class Orv_GlobalConstant {
 public:
  // Completed achievements waiting to be claimed: the number on the achievements button's badge.
  static int notificationCount;
};

}  // namespace game
