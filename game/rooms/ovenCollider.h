#pragma once
// The zone inside the big oven: counts the items and food that come in while the oven is open;
// anything else is let fall through.

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

class ovenCollider : public engine::Behaviour {
 public:
  static engine::PerRuntime<engine::Ref<ovenCollider>> Instance;

  int itemCounter = 0;  // items and food inside, counted while the oven is open (can go below 0)
  bool stay = false;    // something else is inside

  static void reflect(engine::TypeBuilder<ovenCollider>& t);
  void start() override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_trigger_stay_2d(engine::Collider2D& other) override;
  void on_trigger_exit_2d(engine::Collider2D& other) override;
};

}  // namespace game
