#pragma once
// The AppLovin adapter: starts the network when its scene starts, preloads an interstitial and a
// rewarded interstitial, and turns the network's event texts into the named ad results.
// Scenes name it "IntiizeLovin_Kiv".

#include <string>

#include "engine/core/Registry.h"

namespace game {

class AppLovinAdapter : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<AppLovinAdapter>& t);
  void start() override;
  // The network delivers each event as text to the object named at start-up.
  void onAppLovinEventReceived(std::string ev);
};

}  // namespace game
