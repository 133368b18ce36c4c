#pragma once
// The marker on a character that still sits in the character panel; it goes away for good once
// the character leaves the panel's backdrop ("char_bg").

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class characterbg_script : public engine::Behaviour {
 public:
  bool Inpanel = false;  // set once the character has touched the panel's backdrop

  static void reflect(engine::TypeBuilder<characterbg_script>& t);
  void on_collision_enter_2d(const engine::Collision2D& c) override;
  void on_collision_exit_2d(const engine::Collision2D& c) override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_trigger_exit_2d(engine::Collider2D& other) override;

 private:
  void entered(const char* line);
  void left(const char* line);
  bool removed_ = false;
};

}  // namespace game
