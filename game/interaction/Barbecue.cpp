/*
 * Counts food contacts, up on enter and down on exit, to switch the smoke.
 */
#include "game/interaction/Barbecue.h"

namespace game {

namespace {
bool is_food(const engine::Collision2D& c) {
  // A contact whose object is null counts as not food.
  const engine::SceneObject* o = c.object.get();
  return o && o->compare_tag("food");
}
}  // namespace

void Barbecue::reflect(engine::TypeBuilder<Barbecue>& t) {
  t.field("counter", &Barbecue::counter).field("BBqSmoke", &Barbecue::BBqSmoke);
}

void Barbecue::on_collision_enter_2d(const engine::Collision2D& c) {
  if (!is_food(c)) return;
  ++counter;
  if (counter >= 1) BBqSmoke->set_active(true);
}

void Barbecue::on_collision_exit_2d(const engine::Collision2D& c) {
  if (!is_food(c)) return;
  --counter;
  // With two pieces, one leaving takes counter to 1 and the smoke stays.
  if (counter <= 0) BBqSmoke->set_active(false);
}

}  // namespace game
