#pragma once
// The bin: whatever enters it is swallowed (with the bin's own sound, when it has one).

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Bin : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override;
};

}  // namespace game
