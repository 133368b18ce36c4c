/*
 * Taps buttons in the ad test panel and the saloon as a player would, and checks the stored score,
 * toasts, visible objects and ads. The scenes come from the build list, so the link from a button
 * to its component is tested along with the component. enter() goes through the splash scene
 * first, which leaves the persistent ad objects behind, and then switches. Whatever must affect
 * start-up, such as a fake's load answer or a stored score, is therefore set before enter().
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Reachability.h"
#include "engine/store/Settings.h"
#include "engine/ui/Text.h"
#include "game/rewards/star_gotopos.h"

namespace {

using services::ads::AdKind;
using services::fakes::LoadAnswer;

// A scene of the build list, entered after the first scene made the persistent ad objects.
class RealScene : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void enter(const char* scene) {
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene(scene);
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), scene);
  }
  // Needs the exact text, but searches the whole history, so a toast from any earlier step of the
  // test counts.
  bool toasted(const std::string& text) const {
    for (const auto& t : h.toasts->history)
      if (t.text == text) return true;
    return false;
  }
  bool active(const char* name) {
    engine::SceneObject* o = h.find(name);
    // An unknown name counts as inactive, and so does an object whose parent is switched off.
    return o && o->active_in_hierarchy();
  }
};

TEST_F(RealScene, AddRewardAddsThreeHundredToTheStoredScoreAndShowsIt) {
  // Stored before the scene is entered, since the label already shows 50 when the first check
  // reads it.
  engine::Settings::set_int("Score", 50);
  enter("AdTest");
  EXPECT_EQ(h.find("RewardedText")->get<engine::ui::Text>().text, "50");
  // 50 + 3 * 300 = 950.
  for (int i = 0; i < 3; ++i) h.tap("AddReward");
  EXPECT_EQ(engine::Settings::get_int("Score", 0), 950);
  EXPECT_EQ(h.find("RewardedText")->get<engine::ui::Text>().text, "950");
  // Changed behind the scene's back, so the button has to work from the stored value. Adding 300
  // would pass the largest int by 253, and the total is held at that limit.
  engine::Settings::set_int("Score", 2147483600);
  h.tap("AddReward");
  EXPECT_EQ(engine::Settings::get_int("Score", 0), 2147483647);  // stops at the largest total
}

TEST_F(RealScene, InterstitialWithNothingLoadedToastsAndStartsAFreshLoad) {
  h.admob->set_answer(AdKind::interstitial, LoadAnswer::wait);
  enter("AdTest");
  // Counted after entry, so that loads sent during start-up don't hide the one the tap causes.
  const int loads = h.admob->count_calls("interstitial load");
  h.tap("InterStitial");
  EXPECT_TRUE(toasted("Admob Inter Not loaded"));
  EXPECT_EQ(h.admob->count_calls("interstitial load"), loads + 1);
  EXPECT_FALSE(h.admob->showing());
}

TEST_F(RealScene, EveryButtonOfTheTestPanelCanBePressedWithoutAnError) {
  // Velto's ads end by themselves here; the loop closes AdMob and AppLovin by hand.
  h.velto->auto_result = services::ads::VeltoResult::finished;
  enter("AdTest");
  h.velto->set_ready("video", true);
  h.velto->set_ready("rewardedVideo", true);
  const char* buttons[] = {"ShowBanner", "InterStitial", "VideoAd", "AddReward", "CallAdToUnockItem",
                           "TestInterstitial", "interadmob", "rewardAdmob", "CallBaner", "CallApplovinInt",
                           "CallApplovinRew", "veltoAds", "veltoReard", "Kivinterstitial", "TestInterstitial",
                           "ShowToastMessage"};
  for (const char* b : buttons) {
    SCOPED_TRACE(b);
    h.tap(b);
    h.frames(5);
    // Closed after each tap, whether or not an ad is up, so that the next button doesn't start
    // under an open ad. The frames before and after let the ad open and its closing events arrive.
    h.admob->close();
    h.applovin->close();
    h.frames(5);
  }
  // Kept out of the loop because it hides the buttons until enableButtons is tapped.
  h.tap("CaptureScreen");
  EXPECT_FALSE(active("buttons"));
  h.tap("enableButtons");
  EXPECT_TRUE(active("buttons"));
  EXPECT_TRUE(toasted("Calling banner "));
  EXPECT_TRUE(toasted("Hello from the ad test panel"));
  EXPECT_TRUE(h.log().contains("Ad Finished. Rewarding player..."));
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(RealScene, ATestButtonWhoseNetworkIsNotReadyDoesNothing) {
  h.applovin->set_answer(AdKind::interstitial, LoadAnswer::wait);
  h.applovin->set_answer(AdKind::rewarded, LoadAnswer::wait);
  enter("AdTest");
  for (const char* b : {"CallApplovinInt", "CallApplovinRew", "veltoAds", "veltoReard"}) h.tap(b);
  EXPECT_FALSE(h.applovin->showing());
  EXPECT_FALSE(h.velto->showing());
  const auto& calls = h.velto->calls();
  // Looks for show requests as well, since a request that was turned down would leave showing()
  // empty.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("show"); }), 0);
}

TEST_F(RealScene, AWatchedVideoInTheSaloonReleasesAStar) {
  enter("Saloon");
  // Set by hand because the counter is static. A single released star takes it from -1 to 0.
  game::star_gotopos::counter = -1;
  h.tap("WatchVideo");
  ASSERT_TRUE(active("WatchVideoPopup"));
  h.tap("WatchVideoYes");
  h.frames(10);
  ASSERT_EQ(h.admob->showing(), AdKind::rewarded);
  // The reward has to come before the close: a video closed without one counts as failed.
  h.admob->reward();
  h.frames(2);
  h.admob->close();
  h.advance(1.0);
  EXPECT_EQ(game::star_gotopos::counter, 0);
  EXPECT_TRUE(h.log().contains("come in"));
  EXPECT_FALSE(active("WatchVideoPopup"));
  EXPECT_FALSE(active("NoVideoPicture"));
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(RealScene, OfflineOrWithoutAVideoTheSaloonButtonShowsTheFriendlyPicture) {
  h.admob->set_answer(AdKind::rewarded, LoadAnswer::fail);
  h.applovin->set_answer(AdKind::rewarded, LoadAnswer::fail);
  enter("Saloon");
  game::star_gotopos::counter = -1;
  engine::net::force_reachability(engine::net::Reachability::none);
  h.tap("WatchVideo");
  EXPECT_FALSE(active("WatchVideoPopup"));
  EXPECT_TRUE(active("NoVideoPicture"));
  EXPECT_TRUE(toasted("No, Network Available"));
  // Untouched, the picture goes away by itself within 3.2 s; further down a tap closes it sooner.
  h.advance(3.2);
  EXPECT_FALSE(active("NoVideoPicture"));

  // Back online, so the second half fails for want of a video and not of a network.
  engine::net::force_reachability(engine::net::Reachability::reachable);
  // With showAds on, the request goes past the empty AdMob to the other networks, which have
  // nothing either.
  h.remote->arrive({{"showAds", true}});
  h.tap("WatchVideo");
  h.tap("WatchVideoYes");
  h.frames(10);
  EXPECT_TRUE(active("NoVideoPicture"));
  EXPECT_TRUE(toasted("Sorry,No Video Available"));
  h.tap("NoVideoPicture");  // a tap closes it at once
  EXPECT_FALSE(active("NoVideoPicture"));
  h.tap("WatchVideoNo");
  EXPECT_FALSE(active("WatchVideoPopup"));
  EXPECT_EQ(game::star_gotopos::counter, -1);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
