/*
 * Registers the character panel's two behaviours with the engine, each under its string name.
 */
#include "game/panel/Register.h"

#include "game/panel/characterbg_script.h"
#include "game/panel/hearts.h"

namespace game::panel {

void register_types() {
  engine::register_type<characterbg_script>("characterbg_script");
  engine::register_type<hearts>("hearts");
}

}  // namespace game::panel
