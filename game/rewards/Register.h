#pragma once

namespace game::rewards {
void register_types();
}  // namespace game::rewards
