/*
 * Follows a rewarded request from the connectivity check through the chain of networks to the
 * message that the requester receives. The prepare helper builds a fresh run with a chosen network
 * order and chosen networks filled, the test makes the request and ends the video, and the
 * recorder counts the messages that came back. The main rule under test is that a request is
 * answered once, even when networks load again later. A skipped Velto video is the exception, as
 * it sends no answer.
 */
#include "RewardedFixture.h"

#include "engine/net/Reachability.h"
#include "game/ads/InterstitialBasedItemsUnlocking_Kiv.h"

using namespace ads_test;
using services::ads::AdKind;
using services::ads::VeltoResult;
using services::fakes::LoadAnswer;

namespace {

// The networks that have a rewarded video ready when the request is made.
struct Fill {
  // The tables fill these by position, so {false, false, true} means that Velto alone has a video.
  bool admob, applovin, velto;
};

class Chains : public RewardedTest {
 protected:
  // Starts the game anew with fresh fakes, so one test can walk through many combinations without
  // loads, calls or toasts left over from the previous one. Answers and settings that start-up may
  // use are set before start_rewarded, and Velto's readiness and the remote settings follow it.
  void prepare(int sequence, Fill fill, bool show_ads = true) {
    h.restart();
    *h.admob = services::fakes::FakeAdMob();
    *h.applovin = services::fakes::FakeAppLovin();
    *h.velto = services::fakes::FakeVelto();
    *h.remote = services::fakes::FakeRemoteSettings();
    // The AppLovin fake has just been overwritten with a new one, so its connection to the game
    // has to be made again.
    reconnect_applovin();
    h.toasts->history.clear();
    // AdMob loads its rewarded video during start-up, so a failing answer has to be in place
    // before that.
    if (!fill.admob) h.admob->set_answer(AdKind::rewarded, LoadAnswer::fail);
    if (!fill.applovin) h.applovin->set_answer(AdKind::rewarded, LoadAnswer::fail);
    engine::Settings::set_int("rewarded_ads_sequence", sequence);
    start_rewarded();
    h.velto->set_ready("rewardedVideo", fill.velto);
    h.remote->arrive({{"showAds", show_ads}});
    h.frame();
  }
};

TEST_F(Chains, EachSequenceAsksTheNetworksInItsOrderAndAnswersExactlyOnce) {
  // First network asked, per sequence number: AdMob, Velto, AppLovin, then the fourth order (as Velto's).
  const std::map<int, std::string> order = {{0, "AVL"}, {1, "VAL"}, {2, "LVA"}, {3, "VAL"}};
  const std::pair<const char*, Fill> fills[] = {{"all", {true, true, true}},
                                                {"admob only", {true, false, false}},
                                                {"applovin only", {false, true, false}},
                                                {"velto only", {false, false, true}},
                                                {"none", {false, false, false}}};
  for (const auto& [sequence, networks] : order) {
    for (const auto& [fill_name, fill] : fills) {
      SCOPED_TRACE("sequence " + std::to_string(sequence) + ", " + fill_name);
      prepare(sequence, fill);
      flow().CallRewardedAd();
      h.frames(10);  // the connectivity check answers
      std::string expected = "none";
      // The first network in the order that has a video wins. With order VAL and only AppLovin
      // filled, V and A are passed over and L gives "applovin"; with nothing filled, "none" stays.
      for (char n : networks) {
        const bool ready = n == 'A' ? fill.admob : n == 'L' ? fill.applovin : fill.velto;
        if (ready) {
          expected = n == 'A' ? "admob" : n == 'L' ? "applovin" : "velto";
          break;
        }
      }
      EXPECT_EQ(showing(), expected);
      watch_to_end();
      h.frames(70);  // later loads (AppLovin retries, AdMob reloads) must not answer again
      if (expected == "none") {
        EXPECT_EQ(recorder().counts["RewardedVideoFailed"], 1);
        EXPECT_TRUE(toasted("Sorry,No Video Available"));
      } else {
        EXPECT_EQ(recorder().counts["VideoWatches"], 1);
      }
      // The count above shows that the right message came, and the total shows that no second
      // message of another kind came with it.
      EXPECT_EQ(recorder().total(), 1);
    }
  }
}

TEST_F(Chains, OfflineSlowOrSwitchedOffEachAnswerOnce) {
  struct Case {
    const char* name;
    bool reachable;
    std::optional<int> ping_ms;  // nullopt: no answer at all
    bool show_ads;
    bool admob_filled;
    const char* shows;
    const char* message;
    const char* toast;  // "" for none
  };
  // Sequence 1 would ask Velto first, and Velto and AppLovin are ready in all of these cases.
  // AdMob showing therefore means that the normal order was left: with a slow connection or
  // showAds off, AdMob alone is tried. Offline, not even a loaded AdMob video is shown.
  const Case cases[] = {
      {"offline", false, 20, true, true, "none", "RewardedVideoFailed", "Sorry,No Internet Connection"},
      {"slow, AdMob ready", true, 250, true, true, "admob", "VideoWatches", ""},
      {"slow, AdMob empty", true, 250, true, false, "none", "RewardedVideoFailed", "Sorry, Internet Seems to be slow."},
      {"no ping answer", true, std::nullopt, true, false, "none", "RewardedVideoFailed", "Sorry, Internet Seems to be slow."},
      {"showAds off, AdMob ready", true, 20, false, true, "admob", "VideoWatches", ""},
      {"showAds off, AdMob empty", true, 20, false, false, "none", "RewardedVideoFailed", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(1, {c.admob_filled, true, true}, c.show_ads);
    // A reply of 250 ms counts as slow, since the connectivity check accepts replies below 120 ms.
    h.pinger->reply_ms = c.ping_ms;
    engine::net::force_reachability(c.reachable ? engine::net::Reachability::reachable : engine::net::Reachability::none);
    flow().CallRewardedAd();
    // Long enough for the case without a ping answer, where the check gives up after one second.
    h.advance(1.3);
    EXPECT_EQ(showing(), c.shows);
    watch_to_end();
    h.frames(30);
    EXPECT_EQ(recorder().counts[c.message], 1);
    EXPECT_EQ(recorder().total(), 1);
    if (*c.toast) {
      EXPECT_TRUE(toasted(c.toast));
    }
    // Put back by hand so that the next case starts online with a quick ping.
    engine::net::force_reachability(engine::net::Reachability::reachable);
    h.pinger->reply_ms = 20;
  }
}

TEST_F(Chains, ClosingAVideoEarlyFailsAndSkippingVeltoAnswersNothing) {
  prepare(0, {true, true, true});
  flow().CallRewardedAd();
  h.frames(10);
  ASSERT_EQ(showing(), "admob");
  // Closed without a reward having been earned, which the requester must see as a failure.
  h.admob->close();
  h.frames(3);
  EXPECT_EQ(recorder().counts["RewardedVideoFailed"], 1);
  EXPECT_EQ(recorder().total(), 1);
  EXPECT_EQ(h.admob->count_calls("rewarded load"), 1);  // reloaded only after a reward

  prepare(1, {true, true, true});
  flow().CallRewardedAd();
  h.frames(10);
  ASSERT_EQ(showing(), "velto");
  h.velto->finish(VeltoResult::skipped);
  // The extra frames leave room for a late answer, so a total of 0 means that none is coming.
  h.frames(30);
  EXPECT_EQ(recorder().total(), 0);
  EXPECT_TRUE(h.log().contains("Ad Skipped"));
}

TEST_F(Chains, SequenceTenRotatesVeltoAppLovinAdMob) {
  prepare(10, {true, true, true});
  std::vector<std::string> firsts;
  for (int i = 0; i < 4; ++i) {
    // Made ready again in each round, so an empty Velto cannot be the reason why another network
    // comes first.
    h.velto->set_ready("rewardedVideo", true);
    flow().CallRewardedAd();
    h.frames(10);
    firsts.push_back(showing());
    watch_to_end();
    h.frames(5);
  }
  // The rotation has three steps, so the fourth request is back at Velto.
  EXPECT_EQ(firsts, (std::vector<std::string>{"velto", "applovin", "admob", "velto"}));
  EXPECT_EQ(recorder().counts["VideoWatches"], 4);
  EXPECT_EQ(recorder().total(), 4);
}

TEST_F(Chains, ASequenceNumberFromOutsideTheRangeStillPicksANetwork) {
  // Values on both sides of 0 to 3 and of 10, which have orders of their own, and both ends of
  // int. The smallest int is written as a subtraction because 2147483648 does not fit in an int,
  // and a list of mixed types would not compile here.
  for (int sequence : {-5, 4, 9, 11, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(sequence);
    prepare(sequence, {true, true, true});
    flow().CallRewardedAd();
    h.frames(10);
    EXPECT_EQ(showing(), "admob");
    watch_to_end();
    EXPECT_EQ(recorder().counts["VideoWatches"], 1);
    EXPECT_EQ(recorder().total(), 1);
  }
}

TEST_F(Chains, TestingInEditorGoesStraightToVeltoAndOfflineFailsWithItsToast) {
  prepare(0, {true, true, true});
  // Started a second time because the editor flag is a scene value, which prepare does not pass
  // on.
  h.restart();
  start_rewarded("\"TestingInEditor\": true");
  h.velto->set_ready("rewardedVideo", true);
  engine::net::force_reachability(engine::net::Reachability::none);
  flow().CallRewardedAd();
  h.frames(3);
  EXPECT_EQ(showing(), "none");
  EXPECT_EQ(recorder().counts["RewardedVideoFailed"], 1);
  EXPECT_TRUE(toasted("Sorry,No Internet Connection"));
  // The request fails on reachability alone, before a ping is sent, even though Velto has a video
  // ready.
  EXPECT_TRUE(h.pinger->addresses.empty());
}

TEST_F(Chains, EachNetworksInterstitialForARewardEndsInAdWatched) {
  struct Case {
    const char* name;
    bool admob, applovin, velto;
  };
  for (const Case& c : {Case{"admob", true, false, false}, Case{"velto", false, false, true},
                        Case{"applovin", false, true, false}}) {
    SCOPED_TRACE(c.name);
    h.restart();
    *h.admob = services::fakes::FakeAdMob();
    *h.applovin = services::fakes::FakeAppLovin();
    *h.velto = services::fakes::FakeVelto();
    *h.remote = services::fakes::FakeRemoteSettings();
    reconnect_applovin();
    if (!c.admob) h.admob->set_answer(AdKind::interstitial, LoadAnswer::fail);
    if (!c.applovin) h.applovin->set_answer(AdKind::interstitial, LoadAnswer::fail);
    start_rewarded();
    h.velto->set_ready("video", c.velto);
    h.remote->arrive({{"showAds", true}});
    h.frame();
    // Looked up after the start, because the requester belongs to the run that was just begun.
    game::InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter = h.find("Requester");
    game::InterstitialBasedItemsUnlocking_Kiv::instance->CallAdToUnockItem();
    h.frames(10);
    EXPECT_EQ(showing(), c.name);
    // AdMob and AppLovin report the end of an interstitial by closing, Velto by a result. All
    // three have to arrive as a single AdWatched.
    if (std::string(c.name) == "admob") h.admob->close();
    if (std::string(c.name) == "applovin") h.applovin->close();
    if (std::string(c.name) == "velto") h.velto->finish(VeltoResult::finished);
    h.frames(3);
    EXPECT_EQ(recorder().counts["AdWatched"], 1);
    EXPECT_EQ(recorder().total(), 1);
  }
}

TEST_F(Chains, EveryNetworkIsAskedForChildDirectedAds) {
  prepare(0, {true, true, true});
  EXPECT_TRUE(h.applovin->child_directed());
  EXPECT_TRUE(h.velto->child_directed());
  const auto& calls = h.applovin->calls();
  const auto marked = std::find(calls.begin(), calls.end(), "set_child_directed yes");
  const auto init = std::find(calls.begin(), calls.end(), "initialize");
  EXPECT_LT(marked, init);  // marked before the network starts loading
  EXPECT_EQ(h.admob->count_calls("rewarded load test-rewarded child-directed"), 1);
}

}  // namespace
