#include "game/Register.h"

#include "game/ads/Register.h"
#include "game/shell/Register.h"

namespace game {

void register_all() {
  ads::register_types();
  shell::register_types();
}

void reset_class_state() {
  ads::reset_class_state();
  shell::reset_class_state();
}

}  // namespace game
