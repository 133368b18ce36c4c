#pragma once
// The splash scene: keeps the banner hidden, fills the bar for 4 s and hands over to the main menu.

#include "engine/core/Registry.h"

namespace game {

class splash : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> fill;  // the bar's fill; its local x scale grows to 1

  static void reflect(engine::TypeBuilder<splash>& t);
  void start() override;
  engine::Routine<> chk();
  engine::Routine<> strt();

 private:
  // Starts chk() anew: the check is a routine of its own each time, started again when one ends.
  void start_check();
};

}  // namespace game
