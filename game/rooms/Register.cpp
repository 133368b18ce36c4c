#include "game/rooms/Register.h"

#include "game/rooms/Dentist.h"
#include "game/rooms/Kitchen.h"
#include "game/rooms/Saloon.h"
#include "game/rooms/ovenCollider.h"

namespace game::rooms {

void register_types() {
  engine::register_type<Saloon>("Saloon");
  engine::register_type<Dentist>("Dentist");
  engine::register_type<Kitchen>("Kitchen");
  engine::register_type<ovenCollider>("ovenCollider");
}

void reset_class_state() {
  Kitchen::reset_class_state();
  ovenCollider::reset_class_state();
}

}  // namespace game::rooms
