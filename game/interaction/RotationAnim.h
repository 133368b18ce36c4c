#pragma once
// Something that turns once round every 360 / 65 s, clockwise, for ever.

#include "engine/core/Registry.h"

namespace game {

class RotationAnim : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
