#pragma once
// A cloud that drifts to world x 12.78 and back over 30 s each way.

#include "engine/core/Registry.h"

namespace game {

class CloudMovement : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
