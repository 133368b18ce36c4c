#pragma once
// The stamp: a "Gift" mark it passes over becomes visible.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class stamp : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override;
};

}  // namespace game
