#pragma once
// A hanging lamp that swings: it turns 12 degrees a second about z, anticlockwise while
// `RotateLeft` is set and clockwise otherwise; each swing out lasts as long as the swing back
// (a fresh 0.8 to 1.4 s for every pair).
// Scenes name it "LighsMovement".

#include "engine/core/Registry.h"

namespace game {

class SwingingLamp : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<SwingingLamp>& t);
  void on_enable() override;
  void update() override;
  engine::Routine<> swing();

  bool rotate_left() const { return RotateLeft; }

 private:
  bool RotateLeft = false;
};

}  // namespace game
