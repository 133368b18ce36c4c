#pragma once

namespace game::memory {
void register_types();
void reset_class_state();
}  // namespace game::memory
