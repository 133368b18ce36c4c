/*
 * Counts the objects tagged "food" that touch the grill and switches the smoke object by that
 * count.
 */
#include "game/interaction/BarbiQ.h"

namespace game {

namespace {
bool is_food(const engine::Collision2D& c) {
  const engine::SceneObject* o = c.object.get();
  return o && o->compare_tag("food");
}
}  // namespace

void BarbiQ::reflect(engine::TypeBuilder<BarbiQ>& t) {
  t.field("counter", &BarbiQ::counter).field("BBqSmoke", &BarbiQ::BBqSmoke);
}

void BarbiQ::on_collision_enter_2d(const engine::Collision2D& c) {
  if (!is_food(c)) return;
  ++counter;
  if (counter >= 1) BBqSmoke->set_active(true);
}

void BarbiQ::on_collision_exit_2d(const engine::Collision2D& c) {
  if (!is_food(c)) return;
  --counter;
  // With two pieces on the grill, taking one away leaves 1 and the smoke stays; the next brings 0
  // and hides it.
  if (counter <= 0) BBqSmoke->set_active(false);
}

}  // namespace game
