/*
 * Checks when an interstitial is asked for and which network gets to show it. A request counts
 * itself, may pass a connectivity check that sends a ping, and then runs a chain that takes the
 * first network with an ad ready. The tests set the readiness of the networks, the ping reply and
 * the remote showAds switch, then let game time pass, because the check answers later than the
 * call. The ad counters carry over from one request to the next, so the order of the calls within
 * a test matters.
 */
#include "AdsFixture.h"

#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"

using namespace ads_test;
using services::ads::AdKind;
using services::fakes::LoadAnswer;

namespace {

class Scheduling : public AdsTest {
 protected:
  // Readiness of the three networks before a chain runs.
  void prepare(bool admob_loaded, bool applovin_preloaded, bool velto_ready) {
    // A request left waiting keeps AdMob without an interstitial. It is set before the start
    // because start-up sends that request.
    if (!admob_loaded) h.admob->set_answer(AdKind::interstitial, LoadAnswer::wait);
    start();
    if (applovin_preloaded) {
      h.applovin->preload_interstitial();
      h.frame();
    }
    h.velto->set_ready("video", velto_ready);
  }
  // The names are joined, so two ads on screen at once give a text such as "admobvelto", which
  // matches no expected value.
  std::string shown() const {
    std::string s;
    if (h.admob->showing()) s += "admob";
    if (h.applovin->showing()) s += "applovin";
    if (h.velto->showing()) s += "velto";
    return s.empty() ? "none" : s;
  }
  void show_ads(bool on) { h.remote->arrive({{"showAds", on}}); }
};

TEST_F(Scheduling, EachChainAsksTheNetworksInItsOrder) {
  struct Case {
    const char* chain;
    bool admob, applovin, velto;
    const char* shows;
    bool preloads;  // AppLovin was asked to preload
  };
  // The rows fix these orders: AdmobAd asks AdMob, AppLovin, Velto; VeltoAd asks Velto, AdMob,
  // AppLovin; LovinAd asks AppLovin, AdMob, Velto; IronSourceAd asks AdMob, Velto, AppLovin. The
  // last column is true where the chain reaches AppLovin and finds nothing preloaded, and false
  // where an earlier network already showed its ad.
  const Case cases[] = {
      {"AdmobAd", true, true, true, "admob", false},       {"AdmobAd", false, true, true, "applovin", false},
      {"AdmobAd", false, false, true, "velto", true},      {"AdmobAd", false, false, false, "none", true},
      {"VeltoAd", true, true, true, "velto", false},       {"VeltoAd", true, true, false, "admob", false},
      {"VeltoAd", false, true, false, "applovin", false},  {"VeltoAd", false, false, false, "none", true},
      {"LovinAd", true, true, true, "applovin", false},    {"LovinAd", true, false, true, "admob", true},
      {"LovinAd", false, false, true, "velto", true},      {"LovinAd", false, false, false, "none", true},
      {"IronSourceAd", true, true, true, "admob", false},  {"IronSourceAd", false, true, true, "velto", false},
      {"IronSourceAd", false, true, false, "applovin", false}, {"IronSourceAd", false, false, false, "none", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chain) + " admob=" + std::to_string(c.admob) + " applovin=" + std::to_string(c.applovin) +
                 " velto=" + std::to_string(c.velto));
    h.restart();
    *h.admob = services::fakes::FakeAdMob();
    *h.applovin = services::fakes::FakeAppLovin();
    *h.velto = services::fakes::FakeVelto();
    prepare(c.admob, c.applovin, c.velto);
    // Counted after prepare, which may have preloaded by itself, so the comparison sees the
    // chain's own request.
    const int preloads = count(h.applovin->calls(), "preload_interstitial");
    caller().object().send_message(c.chain);
    h.frame();
    EXPECT_EQ(shown(), c.shows);
    EXPECT_EQ(count(h.applovin->calls(), "preload_interstitial") > preloads, c.preloads);
  }
}

TEST_F(Scheduling, PingBoundaries) {
  struct Case {
    std::optional<int> reply_ms;
    bool connected;
  };
  // The limit is exclusive: 119 ms is connected and 120 ms is not.
  for (Case c : {Case{0, true}, Case{119, true}, Case{120, false}, Case{std::nullopt, false}}) {
    SCOPED_TRACE(c.reply_ms ? std::to_string(*c.reply_ms) : "no answer");
    h.restart();
    start();
    h.pinger->reply_ms = c.reply_ms;
    // Stays empty until the callback runs, which keeps "no answer yet" apart from the answer
    // false.
    std::optional<bool> answer;
    double answered_at = 0;
    const double asked_at = engine::Time::time();
    game::CheckInternetConnectivity_Kiv::_instance->CheckInternetConnection(
        [&](bool connected, std::shared_ptr<services::PingProbe>) {
          answer = connected;
          answered_at = engine::Time::time();
        });
    h.advance(1.5);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.connected);
    EXPECT_EQ(h.pinger->addresses.back(), "192.0.2.7");
    if (!c.reply_ms) {
      EXPECT_GE(answered_at - asked_at, 0.99);  // a silent ping gives up after one second of game time
      EXPECT_LE(answered_at - asked_at, 1.1);
    }
    // The flag has to drop after a silent ping too, since a check asked for while another runs is
    // dropped.
    EXPECT_FALSE(game::CheckInternetConnectivity_Kiv::_instance->busy);
  }
}

TEST_F(Scheduling, ACheckWhileAnotherRunsIsDroppedSoOnlyTheFirstCallerEnabledInAFrameIsAnswered) {
  start();
  show_ads(false);
  // Both panels load inactive, so the test can enable them within the same frame.
  h.load_fixture(R"([{"id": "a", "name": "PausePanel", "active": false, "components": [{"type": "AdsCaller_Kiv", "AdsType": 3}]},
                     {"id": "b", "name": "EndPanel", "active": false, "components": [{"type": "AdsCaller_Kiv", "AdsType": 2}]}])");
  h.find("AdsManager");  // the hub stays
  engine::SceneObject* a = nullptr;
  engine::SceneObject* b = nullptr;
  for (auto* o : engine::World::get().roots(engine::ObjectSet::scene)) {
    if (o->name() == "PausePanel") a = o;
    if (o->name() == "EndPanel") b = o;
  }
  ASSERT_TRUE(a && b);
  a->set_active(true);
  b->set_active(true);
  // The second panel's check falls into the first one's and is dropped, so a single ping goes out.
  // Its ad request is dropped with it, although adsCounter has counted both panels.
  EXPECT_EQ(h.pinger->addresses.size(), 1u);
  EXPECT_EQ(game::AssignAdIds_Kiv::adsCounter, 2);  // both count
  h.advance(0.5);
  EXPECT_EQ(hub().interAdsCounter, 2);  // one answer only
  EXPECT_EQ(h.admob->showing(), AdKind::interstitial);  // "showAds" off: the static ad
}

TEST_F(Scheduling, SkipFirstAdAndSplashCallers) {
  start("\"wantToSkipFirstAd\": true");
  h.load_fixture(R"([{"id": "s", "name": "Splashy", "active": false, "components": [{"type": "AdsCaller_Kiv", "isSplash": true}]},
                     {"id": "a", "name": "First", "active": false, "components": [{"type": "AdsCaller_Kiv"}]},
                     {"id": "b", "name": "Second", "active": false, "components": [{"type": "AdsCaller_Kiv"}]}])");
  auto named = [](const char* n) {
    for (auto* o : engine::World::get().roots(engine::ObjectSet::scene))
      if (o->name() == n) return o;
    return static_cast<engine::SceneObject*>(nullptr);
  };
  // The splash caller neither counts nor pings. The first ordinary caller counts but is skipped,
  // and the second one counts and goes on to the check.
  named("Splashy")->set_active(true);
  EXPECT_EQ(game::AssignAdIds_Kiv::adsCounter, 0);
  EXPECT_TRUE(h.pinger->addresses.empty());
  named("First")->set_active(true);
  EXPECT_EQ(game::AssignAdIds_Kiv::adsCounter, 1);
  EXPECT_TRUE(h.pinger->addresses.empty());
  named("Second")->set_active(true);
  EXPECT_EQ(game::AssignAdIds_Kiv::adsCounter, 2);
  EXPECT_EQ(h.pinger->addresses.size(), 1u);
}

TEST_F(Scheduling, OneToOneFollowsTheParityOfTheInterstitialCounter) {
  start();
  show_ads(true);
  h.frame();
  // With one-to-one on, the parity of the counter replaces the kind that was asked for: GameEnd
  // becomes Selection at 1 and Menu at 2.
  hub().CallInterstitialAd(game::Adspref::GameEnd, true);
  h.advance(0.3);
  EXPECT_EQ(caller().AdsType, static_cast<int>(game::Adspref::Selection));  // counter 1: odd
  EXPECT_EQ(hub().interAdsCounter, 2);
  hub().CallInterstitialAd(game::Adspref::GameEnd, true);
  h.advance(0.3);
  EXPECT_EQ(caller().AdsType, static_cast<int>(game::Adspref::Menu));
  EXPECT_EQ(hub().interAdsCounter, 3);
}

TEST_F(Scheduling, WithoutShowAdsOnlyTheStaticAdAndSelectionSequenceFiveShowsNothing) {
  start();
  h.velto->set_ready("video", true);
  hub().CallInterstitialAd(game::Adspref::Selection, false);  // "showAds" has not arrived: false
  h.frame();
  // With showAds off, the static ad is shown directly, without asking for connectivity first.
  EXPECT_TRUE(h.pinger->addresses.empty());
  EXPECT_EQ(h.admob->showing(), AdKind::interstitial);
  h.admob->close();
  h.frames(3);

  show_ads(true);
  // With this value nothing is shown, even though Velto has a video ready.
  engine::Settings::set_int("selection_ads_sequence", 5);  // read at each request
  hub().CallInterstitialAd(game::Adspref::Selection, false);
  h.advance(0.3);
  EXPECT_EQ(shown(), "none");
  EXPECT_EQ(hub().interAdsCounter, 2);
}

TEST_F(Scheduling, MenuKindsAlternateVeltoFirstThenAppLovinFirst) {
  start();
  // Both networks are ready, so the counter alone decides which one shows. The main menu and the
  // pause screen share that counter, which is why the second call gets the other order.
  h.velto->set_ready("video", true);
  h.applovin->preload_interstitial();
  h.frame();
  caller().CallAdsForMainMenu(0);  // 1 -> 2: Velto first
  EXPECT_TRUE(h.velto->showing());
  h.velto->finish(services::ads::VeltoResult::finished);
  h.frame();
  caller().CallAdsForGamePause(0);  // 2 -> 3: AppLovin first
  EXPECT_EQ(h.applovin->showing(), AdKind::interstitial);
}

}  // namespace
