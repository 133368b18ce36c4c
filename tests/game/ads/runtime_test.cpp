// Two runtimes side by side: what the ad code keeps between calls belongs to the runtime it ran in.

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdMobAdapter.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/InterstitialBasedItemsUnlocking_Kiv.h"
#include "game/ads/Register.h"
#include "game/ads/WatchRewardedVideoAd_Kiv.h"
#include "tests/support/RuntimeCases.h"

namespace {

using game::AssignAdIds_Kiv;

// An entry pairs a change with a check that tells whether the change can be seen. The check must
// be false in a runtime where the change was not made, so it looks for a value that a fresh
// runtime does not hold, such as 3 for a counter that starts at 0. A new static in the ad code is
// covered here only once it has its own entry.
TEST(AdsState, EachRuntimeKeepsItsOwn) {
  // These tests have no fixture to register the game's types, and the first entry adds a hub
  // component.
  game::ads::register_types();
  const testing_support::RuntimeCase pieces[] = {
      {"the hub", [] { engine::SceneObject::create("AdsManager")->add_component<AssignAdIds_Kiv>(); },
       [] { return AssignAdIds_Kiv::instance->get() != nullptr; }},
      {"the ad counter", [] { AssignAdIds_Kiv::adsCounter = 3; }, [] { return *AssignAdIds_Kiv::adsCounter == 3; }},
      {"the AppLovin key", [] { AssignAdIds_Kiv::_lovinid = "key"; }, [] { return *AssignAdIds_Kiv::_lovinid == "key"; }},
      {"a destroyed banner", [] { game::AdMobAdapter::bannerDestroyed = true; },
       [] { return *game::AdMobAdapter::bannerDestroyed; }},
      {"the one-to-one switch", [] { game::InterstitialBasedItemsUnlocking_Kiv::oneToOne = true; },
       [] { return *game::InterstitialBasedItemsUnlocking_Kiv::oneToOne; }},
      {"the target of a reward", [] { game::WatchRewardedVideoAd_Kiv::callBackObject = engine::SceneObject::create("Requester"); },
       [] { return game::WatchRewardedVideoAd_Kiv::callBackObject->get() != nullptr; }},
      {"a rewarded request in flight", [] { game::begin_rewarded_request(); },
       [] { return game::rewarded_waiting_for() == game::RewardedSource::flow; }},
  };
  testing_support::expect_change_stays_in_its_runtime(pieces);
}

}  // namespace
