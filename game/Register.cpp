#include "game/Register.h"

#include "game/ads/Register.h"
#include "game/crosspromo/Register.h"
#include "game/interaction/Register.h"
#include "game/memory/Register.h"
#include "game/panel/Register.h"
#include "game/props/Register.h"
#include "game/rewards/Register.h"
#include "game/rooms/Register.h"
#include "game/sharing/Register.h"
#include "game/shell/Register.h"

namespace game {

void register_all() {
  ads::register_types();
  shell::register_types();
  panel::register_types();
  interaction::register_types();
  rewards::register_types();
  props::register_types();
  rooms::register_types();
  crosspromo::register_types();
  sharing::register_types();
  memory::register_types();
}

void reset_class_state() {
  shell::reset_class_state();
  panel::reset_class_state();
  interaction::reset_class_state();
  rewards::reset_class_state();
  rooms::reset_class_state();
  memory::reset_class_state();
}

}  // namespace game
