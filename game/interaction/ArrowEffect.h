#pragma once
// An arrow that breathes: its x scale goes to 0.98 and back, slowly.

#include "engine/core/Registry.h"

namespace game {

class ArrowEffect : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
