#pragma once

namespace game::interaction {
// Registers the ambient animation helpers (blinking, lamps, clouds, cars, pulsing buttons, tweens).
void register_ambient_types();
}  // namespace game::interaction
