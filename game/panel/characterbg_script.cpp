#include "game/panel/characterbg_script.h"

// The contact reactions of the panel's owner fill this in.

namespace game {

void characterbg_script::reflect(engine::TypeBuilder<characterbg_script>& t) { t.field("Inpanel", &characterbg_script::Inpanel); }
void characterbg_script::on_collision_enter_2d(const engine::Collision2D&) {}
void characterbg_script::on_collision_exit_2d(const engine::Collision2D&) {}
void characterbg_script::on_trigger_enter_2d(engine::Collider2D&) {}
void characterbg_script::on_trigger_exit_2d(engine::Collider2D&) {}

}  // namespace game
