#pragma once
// Turns its object about z by `RotateSpeed` degrees a second (wheels, windmills, the sun).

#include "engine/core/Registry.h"

namespace game {

class RotateItem : public engine::Behaviour {
 public:
  int RotateSpeed = 0;  // degrees per second; negative turns clockwise

  static void reflect(engine::TypeBuilder<RotateItem>& t);
  void update() override;
};

}  // namespace game
