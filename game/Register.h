#pragma once

namespace game {
// Registers every game behaviour with the engine's type registry.
void register_all();
}  // namespace game
