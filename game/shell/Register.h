#pragma once

namespace game::shell {
// Registers the scene-flow and saved-state behaviours.
void register_types();
void reset_class_state();
}  // namespace game::shell
