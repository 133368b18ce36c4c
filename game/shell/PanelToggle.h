#pragma once
// Shows or hides its own object from a button ("Later", "OK" on a panel that has no close of its own).

#include "engine/core/Registry.h"

namespace game {

class PanelToggle : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<PanelToggle>& t);
  void Show();
  void Hide();
};

}  // namespace game
