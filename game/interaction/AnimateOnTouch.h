#pragma once
// A prop that plays the animation on its child 1 whenever something touches it.
// Scenes name it "Needle".

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class AnimateOnTouch : public engine::Behaviour {
 public:
  void on_collision_enter_2d(const engine::Collision2D& c) override;
};

}  // namespace game
