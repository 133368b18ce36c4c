#include "game/rooms/Register.h"

#include "game/rooms/Saloon.h"

namespace game::rooms {

void register_types() { engine::register_type<Saloon>("Saloon"); }

void reset_class_state() {}

}  // namespace game::rooms
