#pragma once
// A picture that flickers between two sprites, `bg1` and `bg2`, every 0.3 s.
// Scenes name it "Blinking2".

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

class BackgroundFlicker : public engine::Behaviour {
 public:
  engine::Sprite bg1;
  engine::Sprite bg2;

  static void reflect(engine::TypeBuilder<BackgroundFlicker>& t);
  void start() override;
  void on_enable() override;
  engine::Routine<> flicker();
};

}  // namespace game
