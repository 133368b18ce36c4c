/*
 * Declares registration of the room types and clearing of their class-wide state.
 */
#pragma once

namespace game::rooms {
void register_types();
void reset_class_state();
}  // namespace game::rooms
