#pragma once
// Jumps to a scene by build index.

#include "engine/core/Registry.h"

namespace game {

class taptochangescene : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<taptochangescene>& t);
  void Ontaptochangescene(int index);
  void reset_item();
};

}  // namespace game
