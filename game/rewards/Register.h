/*
 * Entry points for registering the reward types and resetting their statics.
 */
#pragma once

namespace game::rewards {
void register_types();
void reset_class_state();
}  // namespace game::rewards
