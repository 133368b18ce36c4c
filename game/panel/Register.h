#pragma once

namespace game::panel {
void register_types();
}  // namespace game::panel
