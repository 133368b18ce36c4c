/*
 * Tracks a character's contact with the panel backdrop and removes this component when that
 * contact ends. Collision and trigger callbacks filter for the backdrop, then share entered and
 * left, so either kind of collider works. Removing the component is what lets
 * characterCollider2::land pose the character.
 */
#include "game/panel/characterbg_script.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace game {

namespace {

// A contact whose object is gone gives null and counts as no backdrop.
bool is_backdrop(const engine::SceneObject* o) { return o && o->compare_tag("char_bg"); }

}  // namespace

void characterbg_script::reflect(engine::TypeBuilder<characterbg_script>& t) { t.field("Inpanel", &characterbg_script::Inpanel); }

void characterbg_script::entered(const char* line) {
  // Once removal has been requested, a late contact must not mark the character as in the panel
  // again.
  if (removed_) return;
  engine::log::info(line);
  Inpanel = true;
}

void characterbg_script::left(const char* line) {
  if (removed_) return;
  engine::log::info(line);
  removed_ = true;  // one removal, even when a trigger and a solid contact end in the same step
  engine::destroy(this);
}

void characterbg_script::on_collision_enter_2d(const engine::Collision2D& c) {
  if (is_backdrop(c.object.get())) entered("collision enter");
}
void characterbg_script::on_collision_exit_2d(const engine::Collision2D& c) {
  if (is_backdrop(c.object.get())) left("collision exit");
}
void characterbg_script::on_trigger_enter_2d(engine::Collider2D& other) {
  if (is_backdrop(&other.object())) entered("trigger enter");
}
void characterbg_script::on_trigger_exit_2d(engine::Collider2D& other) {
  if (is_backdrop(&other.object())) left("trigger exit");
}

}  // namespace game
