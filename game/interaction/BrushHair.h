#pragma once
// The hair brush: a "Bubble" it passes over becomes visible.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class BrushHair : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override;
};

}  // namespace game
