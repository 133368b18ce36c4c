#pragma once
// The persistent ad objects with the AppLovin adapter and the reward request logic, a reward
// button, and a recorder on the button's object that counts the named ad results it receives.

#include <map>
#include <string>

#include "AdsFixture.h"
#include "engine/core/Registry.h"
#include "engine/store/Settings.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/RewardVideoAdCaller_Kiv.h"

namespace ads_test {

// Counts "VideoWatches", "RewardedVideoFailed" and "AdWatched" sent to its object.
class ResultRecorder : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<ResultRecorder>& t) {
    t.op("VideoWatches", &ResultRecorder::watched).op("RewardedVideoFailed", &ResultRecorder::failed)
        .op("AdWatched", &ResultRecorder::ad_watched);
  }
  void watched() { ++counts["VideoWatches"]; }
  void failed() { ++counts["RewardedVideoFailed"]; }
  void ad_watched() { ++counts["AdWatched"]; }
  int total() const {
    int n = 0;
    for (const auto& [k, v] : counts) n += v;
    return n;
  }
  std::map<std::string, int> counts;
};

inline std::string rewarded_scene(const std::string& hub_extra = "") {
  std::string s = ads_scene(hub_extra);
  // The adapter and request logic live on the hub's object, as in the first scene.
  const std::string anchor = R"({"type": "CheckInternetConnectivity_Kiv", "pingAddress": "192.0.2.7"})";
  s.replace(s.find(anchor), anchor.size(),
            anchor + R"(, {"type": "IntiizeLovin_Kiv"}, {"type": "WatchRewardedVideoAd_Kiv"},
                       {"type": "InterstitialBasedItemsUnlocking_Kiv"})");
  s.pop_back();  // the closing ']'
  s += R"(, {"id": "requester", "name": "Requester", "components": [{"type": "ResultRecorder"}]}])";
  return s;
}

class RewardedTest : public AdsTest {
 protected:
  void SetUp() override { engine::register_type<ResultRecorder>("ResultRecorder"); }
  void start_rewarded(const std::string& hub_extra = "") {
    h.load_fixture(rewarded_scene(hub_extra));
    h.frames(3);
    game::WatchRewardedVideoAd_Kiv::callBackObject = h.find("Requester");
  }
  ResultRecorder& recorder() { return h.find("Requester")->get<ResultRecorder>(); }
  game::WatchRewardedVideoAd_Kiv& flow() { return **game::WatchRewardedVideoAd_Kiv::instance; }
  // Which network has an ad on screen: "admob", "applovin", "velto" or "none".
  std::string showing() const {
    if (h.admob->showing()) return "admob";
    if (h.applovin->showing()) return "applovin";
    if (h.velto->showing()) return "velto";
    return "none";
  }
  // Watches the ad on screen to its end and closes it, as a child would.
  void watch_to_end() {
    const std::string network = showing();
    if (network == "admob") {
      h.admob->reward();
      h.frame();
      h.admob->close();
    } else if (network == "applovin") {
      h.applovin->reward();
      h.frame();
      h.applovin->close();
    } else if (network == "velto") {
      h.velto->finish(services::ads::VeltoResult::finished);
    }
    h.frames(3);
  }
  bool toasted(const std::string& text) const {
    for (const auto& t : h.toasts->history)
      if (t.text == text) return true;
    return false;
  }
};

}  // namespace ads_test
