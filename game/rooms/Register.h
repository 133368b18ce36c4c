#pragma once

namespace game::rooms {
void register_types();
}  // namespace game::rooms
