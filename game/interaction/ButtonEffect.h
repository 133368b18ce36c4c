#pragma once
// A button that wiggles: a first turn of 5 degrees, then to -5 degrees and back at 45 degrees a second.

#include "engine/core/Registry.h"

namespace game {

class ButtonEffect : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
