#pragma once
// Registers the cross-promotion behaviours.

namespace game::crosspromo {
void register_types();
}  // namespace game::crosspromo
