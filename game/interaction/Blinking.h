#pragma once
// Eyes that blink: every 1.5 to 2.5 s the object's last child (the closed lids) shows for 0.5 s.

#include "engine/core/Registry.h"

namespace game {

class Blinking : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<Blinking>& t);
  void start() override;
  // The loop restarts whenever the object is shown again (a character changing pose).
  void on_enable() override;
  void on_disable() override;
  engine::Routine<> blink();
};

}  // namespace game
