/*
 * Declares the registration and the static reset of the interaction behaviours.
 */
#pragma once

namespace game::interaction {
void register_types();
void reset_class_state();
}  // namespace game::interaction
