#pragma once
// An arrow that nudges 0.2 world units to the right and back every 0.5 s.

#include "engine/core/Registry.h"

namespace game {

class LeftArrowEffect : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
