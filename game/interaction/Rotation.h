#pragma once
// Something that spins on and on (a windmill, a pinwheel): a first nudge of 5 degrees, then 200 degrees a second.

#include "engine/core/Registry.h"

namespace game {

class Rotation : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
