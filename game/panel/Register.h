/*
 * Declares the panel module's type registration and class-state reset.
 */
#pragma once

namespace game::panel {
void register_types();
void reset_class_state();
}  // namespace game::panel
