#pragma once
// The object that carries the game's music player: kept through every scene change.

#include "engine/core/Registry.h"

namespace game {

class BgSoundScript : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
