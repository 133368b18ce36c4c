#pragma once
// A button that springs to 1.1 times its size and back every 0.5 s.

#include "engine/core/Registry.h"

namespace game {

class ScaleBtnEffect : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
