#pragma once

namespace game {
// Registers every game behaviour with the engine's type registry.
void register_all();
// Clears class-wide state of every subsystem (tests run several games in one process).
void reset_class_state();
}  // namespace game
