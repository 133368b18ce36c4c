#pragma once
// The play button's heartbeat: it grows to 1.06 and back every 0.3 s.

#include "engine/core/Registry.h"

namespace game {

class PlayButtonTween : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
