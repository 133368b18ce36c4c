#include "game/panel/Register.h"

#include "game/panel/characterbg_script.h"

namespace game::panel {

void register_types() { engine::register_type<characterbg_script>("characterbg_script"); }

void reset_class_state() {}

}  // namespace game::panel
