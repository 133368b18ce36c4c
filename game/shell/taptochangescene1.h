#pragma once
// Jumps to a scene by build index, counting the change on the ad sequence first.

#include "engine/core/Registry.h"

namespace game {

class taptochangescene1 : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<taptochangescene1>& t);
  // Steps the ad sequence, then loads build index `index`.
  void Ontaptochangescene(int index);
};

}  // namespace game
