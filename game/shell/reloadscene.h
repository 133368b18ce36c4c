#pragma once
// Reloads the scene that is on.

#include "engine/core/Registry.h"

namespace game {

class reloadscene : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<reloadscene>& t);
  void reload();
  void reset_item();
};

}  // namespace game
