// The desktop test networks: fills and delays as configured, overlay timing, rewards and events.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/core/Log.h"

namespace services {
namespace {

using ads::AdEvent;
using ads::AdEventType;
using ads::AdKind;
using engine::log::Level;
using testing::AdsWorld;
using testing::frame;

// Drops all but the types and keeps their order, so one comparison checks both which events came
// and in what sequence.
std::vector<AdEventType> types(const std::vector<AdEvent>& events) {
  std::vector<AdEventType> t;
  for (const auto& e : events) t.push_back(e.type);
  return t;
}

// One way to load and test an ad of a network and kind, through the public interfaces only.
struct Probe {
  // plan_of() reads the network from the start of the name and the kind from its end, so a new
  // probe has to follow the same pattern.
  const char* name;
  // The pointer keeps the ad alive where the network hands one out; without it the ad would be let
  // go when load returns. The other probes leave it empty.
  std::function<void(Services&, std::shared_ptr<void>&)> load;
  std::function<bool(Services&, std::shared_ptr<void>&)> ready;
};

// The probes differ in what starts a load. AdMob loads on request, AppLovin needs its key and
// initialize() first, and Velto has no load call here: initialize() starts both its placements, so
// its two probes load alike and differ in the placement they ask about.
std::vector<Probe> probes() {
  return {
      {"admob interstitial",
       [](Services& s, std::shared_ptr<void>& keep) {
         auto ad = s.admob().create_interstitial("ca-inter");
         ad->load({true});
         // The type is erased here and cast back in ready, so a pointer filled by this load must
         // go to the ready of the same probe.
         keep = ad;
       },
       [](Services&, std::shared_ptr<void>& keep) { return static_cast<ads::AdMobInterstitial*>(keep.get())->is_loaded(); }},
      {"admob rewarded", [](Services& s, std::shared_ptr<void>&) { s.admob().rewarded_video().load({true}, "ca-rew"); },
       [](Services& s, std::shared_ptr<void>&) { return s.admob().rewarded_video().is_loaded(); }},
      {"admob banner",
       [](Services& s, std::shared_ptr<void>& keep) {
         auto b = s.admob().create_banner("ca-ban", ads::BannerSize::standard, ads::BannerPosition::bottom);
         b->load({});
         // show() comes before the ad is there. The strip turns visible once the ad has loaded,
         // which makes visibility the sign of a finished load.
         b->show();
         keep = b;
       },
       [](Services& s, std::shared_ptr<void>&) { return !s.banners().empty() && s.banners()[0].visible; }},
      {"applovin interstitial",
       [](Services& s, std::shared_ptr<void>&) {
         // The key has to be set before initialize(), which otherwise leaves the network off.
         s.applovin().set_sdk_key("key");
         s.applovin().initialize();
         s.applovin().preload_interstitial();
       },
       [](Services& s, std::shared_ptr<void>&) { return s.applovin().has_preloaded_interstitial(); }},
      {"applovin rewarded",
       [](Services& s, std::shared_ptr<void>&) {
         s.applovin().set_sdk_key("key");
         s.applovin().initialize();
         s.applovin().load_rewarded_interstitial();
       },
       [](Services& s, std::shared_ptr<void>&) { return s.applovin().is_rewarded_interstitial_ready(); }},
      {"applovin banner",
       [](Services& s, std::shared_ptr<void>&) {
         s.applovin().set_sdk_key("key");
         s.applovin().initialize();
         s.applovin().show_banner(ads::BannerX::center, ads::BannerY::bottom);
       },
       [](Services& s, std::shared_ptr<void>&) { return !s.banners().empty() && s.banners()[0].visible; }},
      {"velto interstitial", [](Services& s, std::shared_ptr<void>&) { s.velto().initialize("1234"); },
       [](Services& s, std::shared_ptr<void>&) { return s.velto().is_ready(); }},
      {"velto rewarded", [](Services& s, std::shared_ptr<void>&) { s.velto().initialize("1234"); },
       [](Services& s, std::shared_ptr<void>&) { return s.velto().is_ready(ads::velto_rewarded_placement); }},
  };
}

// Returns a reference into the config, so assigning to it changes the plan; that has to happen
// before a Services is built from it. "applovin rewarded" gives the rewarded plan of c.applovin.
// Other beginnings fall through to Velto and other endings to the banner.
ads::AdLoadPlan& plan_of(ServiceConfig& c, std::string_view probe) {
  ads::NetworkAdPlans& plans = probe.starts_with("admob") ? c.admob : probe.starts_with("applovin") ? c.applovin : c.velto;
  const AdKind kind = probe.ends_with("interstitial") ? AdKind::interstitial
                      : probe.ends_with("rewarded")   ? AdKind::rewarded
                                                      : AdKind::banner;
  return plans.of(kind);
}

TEST(TestAdNetworks, LoadsFillOrFailAfterTheConfiguredDelay) {
  struct Plan {
    bool fills;
    double delay;
  };
  for (const Plan plan : {Plan{true, 1.0}, Plan{true, 2.5}, Plan{false, 0.5}, Plan{true, 0.0}}) {
    for (const Probe& probe : probes()) {
      ServiceConfig config;
      plan_of(config, probe.name) = {plan.fills, plan.delay};
      AdsWorld world(config);
      std::shared_ptr<void> keep;
      probe.load(world.s(), keep);
      const std::string what = std::string(probe.name) + " delay " + std::to_string(plan.delay);
      // For a delay of 1.0 this runs 58 frames and the next step 3 more, so the fill must land on
      // frame 59, 60 or 61. For a delay of 0.0 the frame count is negative and none runs: even
      // then the ad must not be ready before an update.
      world.run(plan.delay - 2 * frame);
      EXPECT_FALSE(probe.ready(world.s(), keep)) << what << ": ready too early";
      world.run(3 * frame);
      EXPECT_EQ(probe.ready(world.s(), keep), plan.fills) << what;
      // Five more seconds must change nothing: a filled ad does not run out, and a failed load
      // does not fill by itself.
      world.run(5.0);
      EXPECT_EQ(probe.ready(world.s(), keep), plan.fills) << what << ": changed later";
    }
  }
}

TEST(TestAdNetworks, DefaultsFillAfterOneSecondAndOfflineNeverFills) {
  for (const Probe& probe : probes()) {
    AdsWorld world;
    std::shared_ptr<void> keep;
    probe.load(world.s(), keep);
    // 59 frames, then one more below: the fill is pinned to frame 60, so adding up sixtieths must
    // not lose a frame to rounding.
    world.run(1.0 - frame);
    EXPECT_FALSE(probe.ready(world.s(), keep)) << probe.name;
    world.run(frame);
    EXPECT_TRUE(probe.ready(world.s(), keep)) << probe.name;
  }
  for (const Probe& probe : probes()) {
    ServiceConfig config;
    config.network = NetworkState::offline;
    AdsWorld world(config);
    std::shared_ptr<void> keep;
    probe.load(world.s(), keep);
    // Three times the default delay, so a fill that was merely late would show.
    world.run(3.0);
    EXPECT_FALSE(probe.ready(world.s(), keep)) << probe.name;
  }
}

// Loads and shows one full-screen ad of a network and kind.
struct FullScreenCase {
  const char* name;
  std::function<void(Services&)> load;
  std::function<void(Services&)> show;
  // What the overlay must report; it also sets how long the close button is expected to take.
  AdKind kind;
  const char* network;
};

std::vector<FullScreenCase> full_screen_cases() {
  // load and show need the same ad, so both lambdas hold this shared slot and load fills it. A
  // test's loop keeps the cases until its end, so the ad outlives the world it was made in.
  auto inter = std::make_shared<std::shared_ptr<ads::AdMobInterstitial>>();
  return {
      {"admob interstitial", [inter](Services& s) { *inter = s.admob().create_interstitial("u"); (*inter)->load({true}); },
       [inter](Services&) { (*inter)->show(); }, AdKind::interstitial, "AdMob"},
      {"admob rewarded", [](Services& s) { s.admob().rewarded_video().load({true}, "u"); },
       [](Services& s) { s.admob().rewarded_video().show(); }, AdKind::rewarded, "AdMob"},
      {"applovin interstitial",
       [](Services& s) { s.applovin().set_sdk_key("k"); s.applovin().initialize(); s.applovin().preload_interstitial(); },
       [](Services& s) { s.applovin().show_interstitial(); }, AdKind::interstitial, "AppLovin"},
      {"applovin rewarded",
       [](Services& s) { s.applovin().set_sdk_key("k"); s.applovin().initialize(); s.applovin().load_rewarded_interstitial(); },
       [](Services& s) { s.applovin().show_rewarded_interstitial(); }, AdKind::rewarded, "AppLovin"},
      {"velto interstitial", [](Services& s) { s.velto().initialize("g"); }, [](Services& s) { s.velto().show(); },
       AdKind::interstitial, "Velto"},
      {"velto rewarded", [](Services& s) { s.velto().initialize("g"); },
       [](Services& s) { s.velto().show(ads::velto_rewarded_placement, {}); }, AdKind::rewarded, "Velto"},
  };
}

TEST(TestAdNetworks, CloseButtonAppearsNoLaterThanFiveSeconds) {
  for (const auto& c : full_screen_cases()) {
    AdsWorld world;
    c.load(world.s());
    world.run(1.0);
    c.show(world.s());
    const auto overlay = world.s().ad_overlay();
    ASSERT_TRUE(overlay) << c.name;
    EXPECT_EQ(overlay->network, c.network);
    EXPECT_EQ(overlay->kind, c.kind);
    EXPECT_EQ(overlay->label, "Test ad");
    EXPECT_FALSE(overlay->close_visible);
    const double expected = c.kind == AdKind::rewarded ? 5.0 : 3.0;
    int frames = 0;
    // The limit of 600 frames, ten seconds, turns a button that does not come into a failure
    // instead of an endless loop.
    while (!world.s().ad_overlay()->close_visible && frames < 600) {
      EXPECT_FALSE(world.s().press_close()) << c.name << ": closed without a visible button";
      world.s().update(frame);
      ++frames;
    }
    // 180 frames give 3.0 s and 300 give 5.0 s. Half a frame of tolerance absorbs rounding but not
    // a wrong count: 181 frames would be a whole sixtieth off.
    EXPECT_NEAR(frames * frame, expected, frame / 2) << c.name;
    // The upper limit for both kinds, whatever was expected above. The tiny addition allows for
    // rounding at exactly 300 frames.
    EXPECT_LE(frames * frame, 5.0 + 1e-9) << c.name;
    EXPECT_TRUE(world.s().press_close()) << c.name;
    // The overlay goes at once, without an update, and a second press finds nothing to close.
    EXPECT_FALSE(world.s().ad_overlay()) << c.name;
    EXPECT_FALSE(world.s().press_close());
  }
}

TEST(TestAdNetworks, AdMobInterstitialEventsComeFromUpdateInOrder) {
  AdsWorld world;
  std::vector<AdEvent> events;
  auto ad = world.s().admob().create_interstitial("ca-app-pub-test/1");
  ad->set_listener([&](const AdEvent& e) { events.push_back(e); });
  ad->load({true});
  world.run(1.0);
  EXPECT_EQ(types(events), std::vector<AdEventType>{AdEventType::loaded});
  ASSERT_TRUE(ad->is_loaded());
  ad->load({true});  // a second load keeps the ad that is there
  // Longer than a load takes, so a second load that really ran would have added another loaded
  // event.
  world.run(1.5);
  EXPECT_TRUE(ad->is_loaded());
  EXPECT_EQ(events.size(), 1u);

  ad->show();
  EXPECT_EQ(events.size(), 1u) << "events wait for update()";
  // The ad is used up as soon as it is shown, though the event for it has yet to be sent.
  EXPECT_FALSE(ad->is_loaded());
  world.s().update(frame);
  EXPECT_EQ(types(events), (std::vector<AdEventType>{AdEventType::loaded, AdEventType::opening}));
  // An interstitial's close button comes after 3 s; pressed sooner, press_close() would return
  // false.
  world.run(3.0);
  ASSERT_TRUE(world.s().press_close());
  // The closing, too, is reported by the next update and not inside press_close().
  EXPECT_EQ(events.size(), 2u);
  world.s().update(frame);
  EXPECT_EQ(events.back().type, AdEventType::closed);

  // Started here, so a warning it holds comes from the show below and not from earlier steps.
  engine::log::Capture log;
  ad->show();  // used up: nothing shows
  EXPECT_FALSE(world.s().ad_overlay());
  EXPECT_TRUE(log.contains(Level::warning, "not loaded"));
}

TEST(TestAdNetworks, RewardedVideoGrantsAtFiveSecondsThenReportsClosing) {
  AdsWorld world;
  std::vector<std::pair<double, AdEvent>> events;
  double now = 0;
  auto& video = world.s().admob().rewarded_video();
  video.set_listener([&](const AdEvent& e) { events.push_back({now, e}); });
  video.load({true}, "ca-rewarded");
  world.run(1.0);
  video.show();
  // Runs a second past the reward, so the count of four events also shows that the reward is given
  // once.
  for (int i = 0; i < 6 * 60; ++i) {
    // Set before the update, so an event carries the time at the end of its step: the 300th pass
    // gives 300 / 60 = 5.0.
    now = (i + 1) * frame;
    world.s().update(frame);
  }
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].second.type, AdEventType::opening);
  EXPECT_EQ(events[2].second.type, AdEventType::started);
  EXPECT_EQ(events[3].second.type, AdEventType::rewarded);
  EXPECT_NEAR(events[3].first, 5.0, frame / 2);
  EXPECT_EQ(events[3].second.reward_type, "reward");
  EXPECT_EQ(events[3].second.reward_amount, 1);
  EXPECT_TRUE(world.s().press_close());
  world.s().update(frame);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[4].second.type, AdEventType::closed);
  EXPECT_FALSE(video.is_loaded());
}

TEST(TestAdNetworks, AppLovinSendsItsEventTextsToTheReceiver) {
  AdsWorld world;
  std::vector<std::string> texts;
  auto& lovin = world.s().applovin();
  lovin.set_event_sink([&](const std::string& receiver, const std::string& text) {
    EXPECT_EQ(receiver, "IntiizeLovin");
    texts.push_back(text);
  });
  lovin.set_sdk_key("sdk-key");
  lovin.initialize();
  lovin.load_rewarded_interstitial();
  // Set after the rewarded load was asked for and still in time, because the loads finish later,
  // during update().
  lovin.set_event_receiver("IntiizeLovin");
  lovin.preload_interstitial();
  world.run(1.0);
  // Both loads take the default second and end in the same run. The interstitial's text is
  // expected first although its load was asked for last.
  EXPECT_EQ(texts, (std::vector<std::string>{"LOADEDINTER", "LOADED"}));

  texts.clear();
  lovin.show_rewarded_interstitial();
  world.run(5.0);
  ASSERT_TRUE(world.s().press_close());
  world.s().update(frame);
  // The reward text carries amount and type between bars, the same 1 and "reward" that AdMob
  // gives. The end of the video is told before the ad is hidden.
  EXPECT_EQ(texts, (std::vector<std::string>{"VIDEOSTARTED", "REWARDAPPROVEDINFO|1|reward", "VIDEOSTOPPED",
                                             "HIDDENREWARDED"}));
  texts.clear();
  lovin.show_interstitial();
  world.run(3.0);
  ASSERT_TRUE(world.s().press_close());
  world.s().update(frame);
  EXPECT_EQ(texts, (std::vector<std::string>{"DISPLAYEDINTER", "HIDDENINTER"}));
  EXPECT_FALSE(lovin.has_preloaded_interstitial());
}

TEST(TestAdNetworks, AppLovinWithoutKeyStaysOffAndItsLoadsFail) {
  AdsWorld world;
  std::vector<std::string> texts;
  auto& lovin = world.s().applovin();
  lovin.set_event_receiver("r");
  lovin.set_event_sink([&](const std::string&, const std::string& t) { texts.push_back(t); });
  engine::log::Capture log;
  lovin.initialize();
  EXPECT_TRUE(log.contains(Level::error, "no SDK key"));
  lovin.load_rewarded_interstitial();
  // Twice the default delay: the load must end in a single LOADFAILED, neither staying silent nor
  // failing again later.
  world.run(2.0);
  EXPECT_FALSE(lovin.is_rewarded_interstitial_ready());
  EXPECT_EQ(texts, std::vector<std::string>{"LOADFAILED"});
}

TEST(TestAdNetworks, VeltoResultsFollowHowLongTheAdRan) {
  struct Case {
    std::string_view placement;
    double seconds_before_close;  // after the close button shows
    ads::VeltoResult expected;
  };
  // The close button comes at 3 s for the default placement and at 5 s for the rewarded one. So 3
  // + 0 is skipped, 3 + 2 reaches 5 s and is finished, and 5 + 0 is finished without an extra
  // wait.
  const Case cases[] = {
      {ads::velto_default_placement, 0, ads::VeltoResult::skipped},    // closed at 3 s
      {ads::velto_default_placement, 2.0, ads::VeltoResult::finished}, // closed at 5 s
      {ads::velto_rewarded_placement, 0, ads::VeltoResult::finished},
  };
  for (const Case& c : cases) {
    AdsWorld world;
    world.s().velto().initialize("game-1");
    world.run(1.0);
    std::vector<ads::VeltoResult> results;
    world.s().velto().show(c.placement, [&](ads::VeltoResult r) { results.push_back(r); });
    EXPECT_FALSE(world.s().velto().is_ready(c.placement));
    while (!world.s().ad_overlay()->close_visible) world.s().update(frame);
    // With 0 seconds this steps no frame, so the press follows the very update that brought the
    // button.
    world.run(c.seconds_before_close);
    ASSERT_TRUE(world.s().press_close());
    // The result is handed over by the next update, not inside press_close().
    EXPECT_TRUE(results.empty());
    world.s().update(frame);
    EXPECT_EQ(results, std::vector<ads::VeltoResult>{c.expected}) << c.placement;
    // No call asks for this load: Velto fetches the next ad itself and has it within a second of
    // giving the result.
    world.run(1.0);
    EXPECT_TRUE(world.s().velto().is_ready(c.placement)) << "reloads after showing";
  }
}

TEST(TestAdNetworks, VeltoFailsWhenNotReadyOrScreenBusy) {
  AdsWorld world;
  std::vector<ads::VeltoResult> results;
  auto record = [&](ads::VeltoResult r) { results.push_back(r); };
  world.s().velto().show(record);  // not initialised
  world.s().velto().initialize("game-1");
  world.run(1.0);
  // This one is shown and stays up, so it has no result yet; the three failures belong to the
  // calls around it.
  world.s().velto().show(record);
  world.s().velto().show(ads::velto_rewarded_placement, record);  // the screen is taken
  world.s().velto().show("noSuchPlacement", record);
  world.s().update(frame);
  EXPECT_EQ(results, std::vector<ads::VeltoResult>(3, ads::VeltoResult::failed));
  EXPECT_EQ(world.s().ad_overlay()->kind, AdKind::interstitial);
}

TEST(TestAdNetworks, EveryLoadLogsItsChildDirectedMark) {
  AdsWorld world;
  engine::log::Capture log;
  // The ad is dropped at the end of the statement. That is enough here, as load() writes the log
  // line itself and no update is needed.
  world.s().admob().create_interstitial("ca-i")->load({true});
  world.s().admob().rewarded_video().load({true}, "ca-r");
  world.s().admob().create_banner("ca-b", ads::BannerSize::smart, ads::BannerPosition::top)->load({});
  world.s().velto().initialize("g");
  EXPECT_TRUE(log.contains(Level::info, "AdMob test network: loading a test interstitial for ca-i (child-directed: yes)"));
  EXPECT_TRUE(log.contains(Level::info, "AdMob test network: loading a test rewarded for ca-r (child-directed: yes)"));
  EXPECT_TRUE(log.contains(Level::info, "AdMob test network: loading a test banner for ca-b (child-directed: no)"));
  EXPECT_EQ(log.count(Level::info, "Velto test network: loading"), 2);
  // Three loads asked of AdMob and the two that Velto starts in initialize().
  EXPECT_EQ(log.count(Level::info, "(child-directed: "), 5);
}

TEST(TestAdNetworks, BannerStripFollowsShowHideDestroy) {
  AdsWorld world;
  std::vector<AdEvent> events;
  auto banner = world.s().admob().create_banner("ca-b", ads::BannerSize::smart, ads::BannerPosition::top_left);
  banner->set_listener([&](const AdEvent& e) { events.push_back(e); });
  // The strip is listed from creation on, but stays hidden until the banner has both loaded and
  // been shown.
  ASSERT_EQ(world.s().banners().size(), 1u);
  const ads::BannerState& strip = world.s().banners()[0];
  EXPECT_EQ(strip.network, "AdMob");
  EXPECT_EQ(strip.label, "Test banner");
  EXPECT_EQ(strip.position, ads::BannerPosition::top_left);
  EXPECT_EQ(strip.width, 0);  // full width
  EXPECT_EQ(strip.height, 50);
  banner->load({});
  banner->show();
  EXPECT_FALSE(world.s().banners()[0].visible) << "not before it has loaded";
  world.run(1.0);
  EXPECT_TRUE(world.s().banners()[0].visible);
  EXPECT_EQ(types(events), std::vector<AdEventType>{AdEventType::loaded});
  // Hiding keeps the loaded ad: the next show() brings the strip back without an update in
  // between.
  banner->hide();
  EXPECT_FALSE(world.s().banners()[0].visible);
  banner->show();
  EXPECT_TRUE(world.s().banners()[0].visible);
  banner->destroy();
  EXPECT_TRUE(world.s().banners().empty());
  engine::log::Capture log;
  // The object is still held after destroy(), so it can be called, but show() now does no more
  // than log a warning.
  banner->show();
  EXPECT_TRUE(world.s().banners().empty());
  EXPECT_TRUE(log.contains(Level::warning, "destroyed banner"));

  // A banner the game lets go of leaves the screen with it.
  world.s().admob().create_banner("ca-b2", ads::BannerSize::standard, ads::BannerPosition::bottom);
  // The returned pointer was not kept, so the banner ended with the statement above.
  EXPECT_TRUE(world.s().banners().empty());
}

// The limit holds across networks: both ads are loaded, Velto takes the screen first, and AdMob's
// show is refused with a warning.
TEST(TestAdNetworks, OneFullScreenAdAtATime) {
  AdsWorld world;
  auto a = world.s().admob().create_interstitial("a");
  a->load({});
  world.s().velto().initialize("g");
  world.run(1.0);
  world.s().velto().show();
  engine::log::Capture log;
  a->show();
  EXPECT_TRUE(a->is_loaded()) << "a refused show keeps the ad";
  EXPECT_EQ(world.s().ad_overlay()->network, "Velto");
  EXPECT_TRUE(log.contains(Level::warning, "another test ad is on screen"));
}

TEST(TestAdNetworks, OfflineLoadReportsWhy) {
  ServiceConfig config;
  config.network = NetworkState::offline;
  AdsWorld world(config);
  std::vector<AdEvent> events;
  auto ad = world.s().admob().create_interstitial("u");
  ad->set_listener([&](const AdEvent& e) { events.push_back(e); });
  ad->load({true});
  world.run(1.0);
  // The failure arrives through the listener like any other event, and just once.
  ASSERT_EQ(types(events), std::vector<AdEventType>{AdEventType::failed_to_load});
  EXPECT_EQ(events[0].message, "No network connection (offline)");
}

TEST(TestAdNetworks, AdsOutlivingTheirNetworkOnlyLog) {
  std::shared_ptr<ads::AdMobInterstitial> kept;
  std::shared_ptr<ads::AdMobBanner> banner;
  {
    AdsWorld world;
    kept = world.s().admob().create_interstitial("u");
    banner = world.s().admob().create_banner("b", ads::BannerSize::standard, ads::BannerPosition::bottom);
    kept->load({});
    // The ad is loaded when the world ends, so the refusal below is due to the lost network and
    // not to a missing ad.
    world.run(1.0);
  }
  engine::log::Capture log;
  kept->show();
  kept->load({});
  banner->show();
  // Letting go of the banner must work as well, with no network left to take its strip from.
  banner.reset();
  EXPECT_TRUE(log.contains(Level::warning, "after the network ended"));
}

TEST(TestAdNetworks, ListenerReplacingItsAdWhileRunningIsSafe) {
  AdsWorld world;
  std::shared_ptr<ads::AdMobInterstitial> current = world.s().admob().create_interstitial("u");
  int closes = 0;
  std::function<void(const AdEvent&)> on_event = [&](const AdEvent& e) {
    if (e.type != AdEventType::closed) return;
    ++closes;
    current = world.s().admob().create_interstitial("u");  // drops the ad whose listener is running
    current->load({true});
  };
  // The first ad alone gets the listener, so events of its replacement are not counted and closes
  // stays at 1.
  current->set_listener(on_event);
  current->load({true});
  world.run(1.0);
  current->show();
  world.run(3.0);
  world.s().press_close();
  // The closing is reported in the first of these frames, and the new ad is created there. 1.5 s
  // cover that frame and the second its load takes, with some to spare.
  world.run(1.5);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(current->is_loaded());
}

}  // namespace
}  // namespace services

namespace services {
namespace {

TEST(DesktopAds, AppLovinAndVeltoMarkTheirLoadsChildDirectedOnceAsked) {
  // Both values are run, so a mark that was fixed either way would fail one of the passes.
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked" : "unmarked");
    // Declared before the world, so it is listening when the world is built and outlives it. Each
    // pass has its own, which keeps the counts below to that pass.
    engine::log::Capture log;
    testing::AdsWorld world;
    // Set before the loads, since a load logs its mark when it starts.
    world.s().applovin().set_child_directed(marked);
    world.s().applovin().set_sdk_key("key");
    world.s().applovin().initialize();
    world.s().applovin().preload_interstitial();
    world.s().applovin().load_rewarded_interstitial();
    world.s().velto().set_child_directed(marked);
    world.s().velto().initialize("game");
    const std::string mark = marked ? "(child-directed: yes)" : "(child-directed: no)";
    // The counts also guard the loop below, which on its own would pass on a log without matching
    // lines.
    EXPECT_EQ(log.count(engine::log::Level::info, "AppLovin test network: loading a test"), 2);
    EXPECT_EQ(log.count(engine::log::Level::info, "Velto test network: loading a test"), 2);
    for (const auto& line : log.lines())
      if (line.message.find("test network: loading a test") != std::string::npos) {
        EXPECT_NE(line.message.find(mark), std::string::npos) << line.message;
      }
  }
}

}  // namespace
}  // namespace services
