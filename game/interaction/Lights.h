#pragma once
// A flashing lamp: child 0 (the glow) shows 0.3 s after the last flash ended and stays 0.5 s.

#include "engine/core/Registry.h"

namespace game {

class Lights : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<Lights>& t);
  void on_enable() override;
  engine::Routine<> flash();
};

}  // namespace game
