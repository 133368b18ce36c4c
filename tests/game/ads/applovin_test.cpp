/*
 * Emits AppLovin's text events through a test double and checks what the game makes of them: a
 * named result sent to the waiting object, a new load or preload, or nothing. The first group of
 * tests runs on the persistent ad objects with a recorder that counts the results, and it depends
 * on a rewarded request being opened before an event can answer it. The second group loads the
 * real scenes and drives the AppLovin test screen by taps. Both share one event receiver, which
 * the hub holds at first, the screen takes over, and the hub gets back when the screen is left.
 */
#include "RewardedFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/app/Config.h"
#include "engine/ui/Text.h"

using namespace ads_test;

namespace {

class AppLovinEvents : public RewardedTest {
 protected:
  void SetUp() override {
    RewardedTest::SetUp();
    start_rewarded();
    // Interstitial results go to a callback object of their own, and start_rewarded sets only the
    // rewarded one. Pointing both at the recorder lets it count either kind.
    game::InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter = h.find("Requester");
  }
  // Two frames run after the event, so the messages and loads it causes are done before the caller
  // checks them.
  void event(const std::string& text) {
    h.applovin->emit(text);
    h.frames(2);
  }
};

TEST_F(AppLovinEvents, StartUpMarksTheRequestsAndRegistersTheHubAsReceiver) {
  const std::vector<std::string> expected = {"set_sdk_key", "set_child_directed yes", "initialize",
                                             "load_rewarded_interstitial", "set_event_receiver AdsManager",
                                             "preload_interstitial"};
  std::vector<std::string> calls;
  // The key itself is cut off, so the comparison covers only the order of the calls. The
  // child-directed mark has to come before initialize.
  for (const auto& c : h.applovin->calls()) calls.push_back(c.starts_with("set_sdk_key") ? "set_sdk_key" : c);
  // Later calls are ignored. Taking the smaller size keeps a list that is too short from being
  // padded with empty strings, so it fails as it is.
  calls.resize(std::min(calls.size(), expected.size()));
  EXPECT_EQ(calls, expected);
}

TEST_F(AppLovinEvents, TextEventsBecomeTheNamedResults) {
  struct Case {
    const char* text;
    bool request_waits;  // a rewarded request waits for AppLovin's answer
    const char* message;   // "" when nothing is sent
    int rewarded_loads;    // rewarded interstitial loads the event starts
    int preloads;          // interstitial preloads the event starts
  };
  // A reward needs a numeric amount, whole or fractional. LOADFAILED starts a new load in both
  // rows but sends a failure only when a request waits. HIDDENINTER answers the interstitial
  // callback, so it needs no rewarded request.
  const Case cases[] = {
      {"REWARDAPPROVEDINFO|1|coins", true, "VideoWatches", 1, 0},
      {"REWARDAPPROVEDINFO|2.5|coins", true, "VideoWatches", 1, 0},
      {"REWARDAPPROVEDINFO|lots|coins", true, "", 0, 0},  // no numeric amount: nothing
      {"REWARDAPPROVEDINFO", true, "", 0, 0},
      {"VIDEOSTOPPED", true, "RewardedVideoFailed", 0, 0},
      {"LOADFAILED", true, "RewardedVideoFailed", 1, 0},
      {"LOADFAILED", false, "", 1, 0},  // a failed preload with no request waiting answers nobody
      {"HIDDENINTER", false, "AdWatched", 0, 1},
      {"LOADEDINTER", true, "", 0, 0},
      {"LOADINTERFAILED", true, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.request_waits ? " (request waiting)" : ""));
    recorder().counts.clear();
    // Rows that send nothing leave their request open, so it is ended here before the next row
    // sets up its own state.
    game::end_rewarded_request();
    if (c.request_waits) {
      game::begin_rewarded_request();
      game::rewarded_shown_by(game::RewardedSource::applovin);
    }
    // This refers to the double's live call list, so counting again after the event sees the new
    // calls. The two counts taken now are the baselines to subtract.
    const auto& calls = h.applovin->calls();
    const auto loads = std::count(calls.begin(), calls.end(), "load_rewarded_interstitial");
    const auto preloads = std::count(calls.begin(), calls.end(), "preload_interstitial");
    event(c.text);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load_rewarded_interstitial") - loads, c.rewarded_loads);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "preload_interstitial") - preloads, c.preloads);
    if (*c.message) {
      EXPECT_EQ(recorder().counts[c.message], 1);
      // The total rules out a second message under another name, which the check of the expected
      // one would miss.
      EXPECT_EQ(recorder().total(), 1);
    } else {
      EXPECT_EQ(recorder().total(), 0);
    }
  }
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(AppLovinEvents, AWatchedRewardedVideoAnswersOnceThoughItsStopFollows) {
  // The ad is loaded up front and its readiness asserted, so that the request below can show it at
  // once.
  h.applovin->load_rewarded_interstitial();
  h.frame();
  ASSERT_TRUE(h.applovin->is_rewarded_interstitial_ready());
  h.remote->arrive({{"showAds", true}});
  // With this order AppLovin is the network that shows the ad, which the assertion on showing()
  // confirms before the video is watched.
  engine::Settings::set_int("rewarded_ads_sequence", 2);
  flow().CallRewardedAd();
  h.frames(10);
  ASSERT_EQ(showing(), "applovin");
  watch_to_end();  // REWARDAPPROVEDINFO, then VIDEOSTOPPED and HIDDENREWARDED on closing
  EXPECT_EQ(recorder().counts["VideoWatches"], 1);
  EXPECT_EQ(recorder().total(), 1);
}

// The AppLovin test screen as a scene of its own.
class AppLovinScreen : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void SetUp() override {
    // The splash scene comes first because it brings the persistent ad hub, which must still be
    // alive when the test screen takes the events from it.
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene("AppLovinTest");
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "AppLovinTest");
  }
  std::string text_of(const char* name) { return h.find(name)->get<engine::ui::Text>().text; }
};

TEST_F(AppLovinScreen, PreloadsThenShowsTheRewardedInterstitialAndLogsItsEvents) {
  EXPECT_EQ(h.applovin->receiver(), "MainMenu_Kiv");
  EXPECT_EQ(text_of("RewardedVideoButtonTitle"), "Preload Rewarded Video");
  // Loads now stay pending until finish_loads is called, which gives the test time to see the
  // preloading text.
  h.applovin->set_answer(services::ads::AdKind::rewarded, services::fakes::LoadAnswer::wait);
  // The start-up load of the game's adapter may have filled already; use a fresh wait.
  if (h.applovin->is_rewarded_interstitial_ready()) {
    // With an ad already loaded, this tap shows it. Closing it uses it up, so the next tap starts
    // a load.
    h.tap("PreloadOrShowRewardedInterstitial");
    h.applovin->close();
    h.frames(2);
  }
  h.tap("PreloadOrShowRewardedInterstitial");
  EXPECT_EQ(text_of("StatusText"), "Preloading rewarded ad...");
  // The title changes as soon as the preload starts, not when the ad arrives, so it reads the same
  // before and after LOADED.
  EXPECT_EQ(text_of("RewardedVideoButtonTitle"), "Show Rewarded Video");
  h.applovin->finish_loads(services::ads::AdKind::rewarded, true);
  h.frames(2);
  EXPECT_EQ(text_of("StatusText"), "LOADED");
  EXPECT_EQ(text_of("RewardedVideoButtonTitle"), "Show Rewarded Video");
  h.tap("PreloadOrShowRewardedInterstitial");
  EXPECT_EQ(h.applovin->showing(), services::ads::AdKind::rewarded);
  EXPECT_EQ(text_of("RewardedVideoButtonTitle"), "Preload Rewarded Video");
  h.applovin->reward(3, "stars");
  h.frames(2);
  EXPECT_EQ(text_of("StatusText"), "Rewarded 3 stars");
  h.tap("ShowBanner");
  EXPECT_EQ(h.applovin->calls().back(), "show_banner 1 2");  // centred, at the bottom
  EXPECT_TRUE(h.log().contains("Showing banner ad"));
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);

  // Leaving the screen hands the events back to the game's adapter.
  engine::SceneManager::load_scene("main menu");
  h.frames(2);
  EXPECT_EQ(h.applovin->receiver(), "AdsManager");
}

TEST_F(AppLovinScreen, ThePlaceholderKeyStopsTheScreenWithItsMessage) {
  // The key is read while the scene starts, so the override has to be in place before the load.
  // The configuration is global and is emptied again below so that it does not reach other tests.
  engine::Config::set(nlohmann::json{{"MainMenu_Kiv", {{"SDK_KEY", "YOUR_SDK_KEY_HERE"}}}});
  engine::SceneManager::load_scene("AppLovinTest");
  h.frames(3);
  engine::Config::set(nlohmann::json::object());
  EXPECT_EQ(text_of("StatusText"), "ERROR: PLEASE UPDATE YOUR SDK KEY IN Assets/MainMenu_Kiv");
  // The screen stopped before registering itself, so the hub is still the receiver.
  EXPECT_EQ(h.applovin->receiver(), "AdsManager");
}

}  // namespace
