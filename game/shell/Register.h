#pragma once

namespace game::shell {
// Registers the scene-flow and saved-state behaviours.
void register_types();
}  // namespace game::shell
