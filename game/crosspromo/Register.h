#pragma once
// Registers the cross-promotion behaviours, and clears their class-wide state (tests, restarts).

namespace game::crosspromo {
void register_types();
void reset_class_state();
}  // namespace game::crosspromo
