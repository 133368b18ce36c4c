#include "game/props/Register.h"

#include "game/props/Door.h"

namespace game::props {

void register_types() { engine::register_type<Door>("Door"); }

}  // namespace game::props
