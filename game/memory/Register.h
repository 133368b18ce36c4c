#pragma once

namespace game::memory {
void register_types();
}  // namespace game::memory
