#pragma once
// Registers the sharing behaviours and clears their class-wide state.

namespace game::sharing {

void register_types();
void reset_class_state();

}  // namespace game::sharing
