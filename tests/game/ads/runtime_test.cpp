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

namespace {

using game::AssignAdIds_Kiv;

struct Piece {
  const char* name;
  std::function<void()> set;
  std::function<bool()> is_set;
};

TEST(AdsState, EachRuntimeKeepsItsOwn) {
  game::ads::register_types();
  const Piece pieces[] = {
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
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    engine::Runtime other;
    {
      engine::Runtime::Use use(other);
      p.set();
      EXPECT_TRUE(p.is_set());
    }
    EXPECT_FALSE(p.is_set());  // the test's own runtime never saw it
    engine::Runtime::Use use(other);
    EXPECT_TRUE(p.is_set());
  }
}

}  // namespace
