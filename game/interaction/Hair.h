#pragma once
// Hair that changes its style on a tap.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

class Hair : public engine::Behaviour {
 public:
  std::vector<engine::Sprite> Hairs;

  static void reflect(engine::TypeBuilder<Hair>& t);
  // Shows one of `Hairs`, chosen at random (bound to a tap).
  void ChangeHair();
};

}  // namespace game
