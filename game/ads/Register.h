#pragma once

namespace game::ads {
// Registers the ad behaviours with the engine's type registry.
void register_types();
}  // namespace game::ads
