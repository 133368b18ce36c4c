#pragma once
// A twinkle: the image turns invisible and visible again (white, alpha 0 and 1), each state
// held for a fresh random 0 to 1 s.

#include "engine/core/Registry.h"

namespace game {

class BlinkEffect : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<BlinkEffect>& t);
  void on_enable() override;
  engine::Routine<> twinkle();

 private:
  float time = 0;
};

}  // namespace game
