#pragma once
// An arrow that bobs down 0.2 world units and back every 0.5 s.

#include "engine/core/Registry.h"

namespace game {

class DownArrowEffect : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
