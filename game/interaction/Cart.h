#pragma once
// A cart that rolls about 3 world units when pressed, right and left in turn; what lands on it
// rides along under `room3SafeParent`.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Cart : public engine::Behaviour {
 public:
  bool isMoving = false;
  engine::Ref<engine::SceneObject> room3SafeParent;
  int speed = 3;           // world units a second, signed
  bool Direction = false;  // true: the next press rolls it left

  static void reflect(engine::TypeBuilder<Cart>& t);
  void update() override;
  void on_mouse_down() override;
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_stay_2d(const engine::Collision2D& c) override;
  void on_collision_exit_2d(const engine::Collision2D& c) override;
  // Ends the roll after 1 s and lets the cart be pressed again.
  engine::Routine<> StopCart();
};

}  // namespace game
