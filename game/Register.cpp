/*
 * Fans one call out to the register_types of ten game areas, run in sequence from ads to memory; a
 * new area joins by including its header and adding its call here.
 */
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

}  // namespace game
