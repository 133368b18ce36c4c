/*
 * Drives the banner, the start-up loads and the scene-change counter through a headless game whose
 * ad networks are fakes. A test starts the game, calls the hub, the caller or the sequence
 * component, and lets frames pass so that the fakes' answers reach the game code. It then reads
 * what the fakes recorded and what the log holds. Recorded calls add up over a test, so checks use
 * totals since the start or differences around one operation.
 */
#include "AdsFixture.h"

#include "engine/core/World.h"
#include "game/ads/AdCallbacks.h"

using namespace ads_test;
using services::ads::AdKind;
using services::fakes::LoadAnswer;

namespace {

TEST_F(AdsTest, StartUpLoadsTheInterstitialTheRewardedVideoAndTheBannerChildDirected) {
  start();
  EXPECT_TRUE(h.log().contains("Initialized Admobe here "));
  EXPECT_EQ(admob_calls("interstitial load test-inter child-directed"), 1);
  EXPECT_EQ(admob_calls("rewarded load test-rewarded child-directed"), 1);
  h.advance(1.1);  // the banner sequence waits a second, then requests the banner
  EXPECT_TRUE(h.log().contains("showbanner is matched in  IntitializeAdmobAds_Kiv"));
  EXPECT_EQ(admob_calls("banner create test-banner standard bottom"), 1);
  EXPECT_EQ(admob_calls("banner load test-banner child-directed"), 1);
  EXPECT_TRUE(h.admob->banner_visible());
  EXPECT_TRUE(engine::SceneObject::find("AdsManager")->set() == engine::ObjectSet::persistent);
}

TEST_F(AdsTest, WithBannersOffNoBannerIsEverRequestedAndTheSequenceLogsEverySecond) {
  start("\"showBanner\": 0");
  // Three whole seconds pass, and the extra 0.05 keeps the third log line from depending on frame
  // rounding.
  h.advance(3.05);
  EXPECT_EQ(h.log().count(engine::log::Level::info, "showbanner not matched in   IntitializeAdmobAds_Kiv"), 3);
  EXPECT_EQ(admob_calls("banner create"), 0);
}

// state: 0 no banner, 1 a banner exists; wanted: the hub's showBanner.
struct BannerCase {
  // Looked up by name among the hub type's operations, so the spelling, DestoryBanner included,
  // must match the registered one.
  const char* op;
  bool exists;
  int wanted;
  bool visible_after;
  int creates;     // banners created by the call
  int destroys;    // banners destroyed by the call
  const char* log;  // a line the call writes, or ""
};
// GoogleTest finds this overload through the argument's namespace and prints a failing case with
// it.
void PrintTo(const BannerCase& c, std::ostream* os) {
  *os << c.op << (c.exists ? " with a banner" : " without") << ", wanted " << c.wanted;
}
// With no banner, ShowBanner creates one even when wanted is 0, while RequestBanner then creates
// nothing. With a banner and wanted 0, ShowBanner and HideBanner destroy it, but RequestBanner
// leaves it visible.
const BannerCase banner_cases[] = {
    {"ShowBanner", true, 1, true, 0, 0, "attempting to call the base function"},
    {"ShowBanner", true, 0, false, 0, 1, ""},
    {"ShowBanner", false, 1, true, 1, 0, "banner view is null "},
    {"ShowBanner", false, 0, true, 1, 0, "banner view is null "},
    {"HideBanner", true, 1, false, 0, 0, ""},
    {"HideBanner", true, 0, false, 0, 1, ""},
    {"HideBanner", false, 1, false, 0, 0, ""},
    {"RequestBanner", true, 1, true, 0, 0, ""},
    {"RequestBanner", true, 0, true, 0, 0, ""},
    {"RequestBanner", false, 1, true, 1, 0, ""},
    {"RequestBanner", false, 0, false, 0, 0, ""},
    {"DestoryBanner", true, 1, false, 0, 1, ""},
    {"DestoryBanner", true, 0, false, 0, 1, ""},
    {"DestoryBanner", false, 1, false, 0, 0, ""},
};

// Each case is a run of its own.
class BannerTable : public AdsTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTable, EachOperationWithAndWithoutABanner) {
  const BannerCase& c = GetParam();
  // Banners start switched off so that start-up makes none, and a banner exists only where the
  // case asks for it.
  start("\"showBanner\": 0");
  if (c.exists) {
    // RequestBanner creates a banner only while showBanner is on, so it goes on here and is set to
    // the case's value afterwards.
    hub().showBanner = 1;
    hub().RequestBanner();
    h.frame();
    ASSERT_TRUE(h.admob->banner_visible());
  }
  hub().showBanner = c.wanted;
  // Taken after the set-up, so the banner made for the case does not count towards the operation's
  // own creates.
  const int creates = admob_calls("banner create"), destroys = admob_calls("banner destroy");
  h.log().clear();
  hub().type()->operation(c.op)->call(hub(), {});
  h.frame();
  EXPECT_EQ(h.admob->banner_visible(), c.visible_after);
  EXPECT_EQ(admob_calls("banner create") - creates, c.creates);
  EXPECT_EQ(admob_calls("banner destroy") - destroys, c.destroys);
  if (*c.log) {
    EXPECT_TRUE(h.log().contains(c.log));
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, BannerTable, ::testing::ValuesIn(banner_cases));

TEST_F(AdsTest, RepeatedShowBannerCreatesOnceThenOnlyShowsAndADestroyedBannerIsReplaced) {
  start("\"showBanner\": 0");
  hub().showBanner = 1;
  for (int i = 0; i < 5; ++i) {
    hub().ShowBanner();  // the room selection asks every frame
    h.frame();
  }
  EXPECT_EQ(admob_calls("banner create"), 1);
  // The first of the five calls creates the banner, and the other four find it and log this line.
  EXPECT_EQ(h.log().count(engine::log::Level::debug, "attempting to call the base function"), 4);
  hub().DestoryBanner();
  hub().ShowBanner();
  h.frame();
  EXPECT_EQ(admob_calls("banner create"), 2);  // a destroyed banner is never shown again
  EXPECT_TRUE(h.admob->banner_visible());
}

TEST_F(AdsTest, OnlyTheFirstInterstitialOfARunReportsItsClosing) {
  start();
  // This object has no component that handles AdWatched, so the engine's warning about a missing
  // receiver proves that the message was sent.
  auto* receiver = engine::SceneObject::create("receiver");
  game::InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter = receiver;
  for (int round = 0; round < 2; ++round) {
    h.frames(2);
    ASSERT_TRUE(caller().object().get<game::AdMobAdapter>().HasAdmobInterstialAvaible()) << round;
    caller().CallStaticAd();
    h.frame();
    ASSERT_EQ(h.admob->showing(), AdKind::interstitial);
    // Cleared in each round, or the lines of round 0 would still be found in round 1.
    h.log().clear();
    h.admob->close();
    h.frames(2);
    const bool reported = h.log().contains(engine::log::Level::warning, "Message AdWatched has no receiver");
    EXPECT_EQ(reported, round == 0) << round;
    EXPECT_EQ(h.log().contains("HandleAdClosed event received"), round == 0) << round;
  }
}

TEST_F(AdsTest, SceneChangesTwoFourAndSixAskForAnAdAndSevenCountsOneAgain) {
  start();
  h.velto->set_ready("video", true);
  std::vector<std::string> shown;
  for (int change = 1; change <= 7; ++change) {
    sequence().checking_counter();
    h.frame();
    EXPECT_TRUE(h.log().contains("ads counter ka number hai " + std::to_string(change == 7 ? 1 : change)));
    if (h.admob->showing()) {
      shown.push_back(std::to_string(change) + " admob");
      // The ad must be closed before the next change, or it would be recorded again. The frames
      // after it give the next interstitial time to load for change 4.
      h.admob->close();
      h.frames(3);  // a fresh interstitial loads
    }
    if (h.velto->showing()) {
      shown.push_back(std::to_string(change) + " velto");
      h.velto->finish(services::ads::VeltoResult::finished);
      h.frame();
    }
  }
  // Changes 1, 3, 5 and 7 are checked by their absence. At 6 Velto shows although AdMob has had
  // time to reload.
  EXPECT_EQ(shown, (std::vector<std::string>{"2 admob", "4 admob", "6 velto"}));
  EXPECT_TRUE(h.log().contains("static ad 1oosri bar 2"));
  EXPECT_TRUE(h.log().contains("static ad 2oosri bar 4"));
  EXPECT_TRUE(h.log().contains("video ad chlla 6"));
}

TEST_F(AdsTest, StaticAdsAtTwoAndFourShowOnlyALoadedInterstitial) {
  // Set before the start, because start-up already requests the interstitial. The request stays
  // unanswered, so count 2 finds nothing to show.
  h.admob->set_answer(AdKind::interstitial, LoadAnswer::wait);
  start();
  sequence().checking_counter();
  sequence().checking_counter();
  h.frame();
  EXPECT_FALSE(h.admob->showing());
}

TEST_F(AdsTest, ACountWithoutHubFailsAtTwoAfterCounting) {
  // The scene holds the sequence component alone, so the ad request at count 2 has no hub to go
  // to.
  auto roots = h.load_fixture(R"([{"id": "s", "name": "ad_sequence", "components": [{"type": "ads_sequence"}]}])");
  auto& seq = roots[0]->get<game::ads_sequence>();
  seq.checking_counter();
  EXPECT_THROW(seq.checking_counter(), engine::MissingReference);
  // The count goes up before the hub is needed, so the failed call still leaves 2 behind and the
  // next two calls reach 3 and 4.
  EXPECT_EQ(seq.ads_counter, 2);
  seq.checking_counter();
  roots[0]->send_message("checking_counter");  // count 4, through the engine: logged, and play goes on
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Exception in ads_sequence.checking_counter"));
  EXPECT_EQ(seq.ads_counter, 4);
}

}  // namespace
