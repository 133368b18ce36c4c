#pragma once
// The scene-change counter: every scene change steps it, and changes 2, 4 and 6 of its cycle ask
// for an interstitial.

#include "engine/core/Registry.h"

namespace game {

class ads_sequence : public engine::Behaviour {
 public:
  int ads_counter = 0;

  static void reflect(engine::TypeBuilder<ads_sequence>& t);
  void checking_counter();
};

}  // namespace game
