// Two runtimes side by side: the promo lists, the checked-for-updates flags and the time-outs belong
// to the runtime they were set in.

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/crosspromo/MoreAppsHandler.h"
#include "game/crosspromo/NativeAdsHandler.h"
#include "game/crosspromo/PromoHttp.h"
#include "game/crosspromo/SelfCrossPromotionHandler.h"
#include "game/crosspromo/VideoPromo.h"
#include "tests/support/RuntimeCases.h"

namespace {

using game::VideoPromo;

// Each case pairs a change to one static member or setting with a question that is true once that
// change has been made. The lambdas capture nothing: they go through the static names on each
// call, so the same pair can be run against whichever runtime is current at that moment.
TEST(PromoState, EachRuntimeKeepsItsOwn) {
  // The list checks ask for a size of exactly 1, so an entry arriving from elsewhere would make it
  // 2 and the answer false. The links sit in an optional, so their check asks whether a list was
  // set at all, not how long it is.
  const testing_support::RuntimeCase pieces[] = {
      {"more apps checked", [] { game::MoreAppsHandler::_updatesChecked = true; },
       [] { return *game::MoreAppsHandler::_updatesChecked; }},
      {"native ads checked", [] { game::NativeAdsHandler::_updatesChecked = true; },
       [] { return *game::NativeAdsHandler::_updatesChecked; }},
      {"self promotion checked", [] { game::SelfCrossPromotionHandler::_updatesChecked = true; },
       [] { return *game::SelfCrossPromotionHandler::_updatesChecked; }},
      {"the video pictures", [] { VideoPromo::imagesList->emplace_back("app.red", "Red"); },
       [] { return VideoPromo::imagesList->size() == 1; }},
      {"the video links", [] { VideoPromo::videoLinks->emplace(std::vector<std::string>{"v.mp4"}); },
       [] { return VideoPromo::videoLinks->has_value(); }},
      {"the video apps", [] { VideoPromo::videoApps->emplace_back("app.red", "Red"); },
       [] { return VideoPromo::videoApps->size() == 1; }},
      {"a load running", [] { VideoPromo::isLooding = true; }, [] { return *VideoPromo::isLooding; }},
      {"the time-outs", [] { game::crosspromo::promo_timeouts().total_ms = 5; },
       [] { return game::crosspromo::promo_timeouts().total_ms == 5; }},
  };
  testing_support::expect_change_stays_in_its_runtime(pieces);
}

}  // namespace
