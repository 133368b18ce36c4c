#pragma once
// The shared prop components that rooms place as template instances.

namespace game::props {

void register_types();

}  // namespace game::props
