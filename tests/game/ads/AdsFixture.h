#pragma once
// The persistent ad objects of the first scene, as a small fixture, and helpers over the doubles.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/World.h"
#include "game/Register.h"
#include "game/ads/AdsCaller_Kiv.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/AdMobAdapter.h"
#include "game/ads/ads_sequence.h"

namespace ads_test {

// `hub_extra` adds fields to the hub ("\"showBanner\": 0, ...").
inline std::string ads_scene(const std::string& hub_extra = "") {
  return R"([{"id": "hub", "name": "AdsManager", "components": [
      {"type": "AssignAdIds_Kiv", "adCaller": "@hub:AdsCaller_Kiv", "admobBanner": "test-banner",
       "admobInterstial": "test-inter", "admobRewarded": "test-rewarded", "selection_ads_sequence": 1)" +
         (hub_extra.empty() ? std::string() : ", " + hub_extra) + R"(},
      {"type": "AdsCaller_Kiv", "isSplash": true},
      {"type": "IntitializeAdmobAds_Kiv"},
      {"type": "CheckInternetConnectivity_Kiv", "pingAddress": "192.0.2.7"}],
    "children": [{"id": "seq", "name": "ad_sequence", "components": [{"type": "ads_sequence"}]}]}])";
}

class AdsTest : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  // Loads the ad objects and lets the AdMob start-up finish (interstitial and rewarded loading).
  void start(const std::string& hub_extra = "") {
    h.load_fixture(ads_scene(hub_extra));
    h.frames(3);
  }
  game::AssignAdIds_Kiv& hub() { return **game::AssignAdIds_Kiv::instance; }
  game::AdsCaller_Kiv& caller() { return *hub().adCaller; }
  game::ads_sequence& sequence() { return h.find("ad_sequence")->get<game::ads_sequence>(); }
  int admob_calls(const std::string& prefix) const { return h_admob().count_calls(prefix); }
  const services::fakes::FakeAdMob& h_admob() const { return *h.admob; }
  static int count(const std::vector<std::string>& calls, const std::string& text) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), text));
  }
};

}  // namespace ads_test
