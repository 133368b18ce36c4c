#pragma once

namespace game::ads {
// Registers the ad behaviours with the engine's type registry.
void register_types();
// Clears the class-wide state of the ad behaviours (a fresh run in the same process: tests).
void reset_class_state();
}  // namespace game::ads
