#pragma once
// A mouth that closes now and then: every 1.5 to 2.5 s the image shows `CloseMouth` for 0.5 s,
// then `OpenMouth` again.
// Scenes name it "Blinking1".

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

class MouthTalk : public engine::Behaviour {
 public:
  engine::Sprite OpenMouth;
  engine::Sprite CloseMouth;

  static void reflect(engine::TypeBuilder<MouthTalk>& t);
  void start() override;
  void on_enable() override;
  engine::Routine<> talk();
};

}  // namespace game
