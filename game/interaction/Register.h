#pragma once

namespace game::interaction {
void register_types();
}  // namespace game::interaction
