#pragma once
// The main menu: falling leaves on both sides, and the buttons to the selection, the developer's
// store page and the privacy policy.

#include "engine/core/Registry.h"

namespace game {

class UI : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Leafe;   // template of a falling leaf
  engine::Ref<engine::SceneObject> canvas;  // parent of the copies

  static void reflect(engine::TypeBuilder<UI>& t);
  void start() override;
  engine::Routine<> BlinkingEye();
  engine::Routine<> BlinkingEye2();

  void Selection();
  void MoreGames();
  void Privacy();

 private:
  engine::Routine<> leaves(int x_min, int x_max);
};

}  // namespace game
