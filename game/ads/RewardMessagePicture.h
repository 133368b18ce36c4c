#pragma once
// A friendly picture that a reward button's actions show for a moment ("no video right now",
// "thank you"): it opens in the middle of its canvas, closes itself after `seconds` or on a tap.

#include "engine/core/Registry.h"

namespace game {

class RewardMessagePicture : public engine::Behaviour {
 public:
  float seconds = 2.5f;

  static void reflect(engine::TypeBuilder<RewardMessagePicture>& t);
  void Show();
  void Hide();
};

}  // namespace game
