#pragma once
// Jumps to a scene by build index, counting the change on the ad sequence first.
// Scenes name it "taptochangescene1".

#include "engine/core/Registry.h"

namespace game {

class AdCountedSceneJump : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<AdCountedSceneJump>& t);
  // Steps the ad sequence, then loads build index `index`.
  void Ontaptochangescene(int index);
};

}  // namespace game
