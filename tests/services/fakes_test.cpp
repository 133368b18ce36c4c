// The scriptable doubles answer as scripted, only from update(), and record what was asked.

#include <gtest/gtest.h>

#include "TempDir.h"
#include "services/Services.h"
#include "services/fakes/FakeAds.h"
#include "services/fakes/FakeServices.h"

namespace services {
namespace {

using ads::AdEvent;
using ads::AdEventType;
using ads::AdKind;
using fakes::LoadAnswer;

TEST(FakeAdMob, ScriptedLoadsAndEventsAreRecordedAndQueued) {
  fakes::FakeAdMob admob;
  std::vector<AdEventType> inter_events, video_events;
  bool initialised = false;
  admob.initialize([&] { initialised = true; });

  // With wait, the load stays unanswered through any number of updates until finish_loads decides
  // it. Only interstitials are scripted here; the rewarded video below keeps the default answer,
  // which succeeds.
  admob.set_answer(AdKind::interstitial, LoadAnswer::wait);
  auto inter = admob.create_interstitial("ca-i");
  inter->set_listener([&](const AdEvent& e) { inter_events.push_back(e.type); });
  inter->load({true});
  // A step of zero seconds is enough: update hands out what is queued, and no time has to pass.
  admob.update(0);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(inter_events.empty());
  admob.finish_loads(AdKind::interstitial, false, "No fill");
  admob.update(0);
  EXPECT_EQ(inter_events, std::vector<AdEventType>{AdEventType::failed_to_load});
  EXPECT_FALSE(inter->is_loaded());

  auto& video = admob.rewarded_video();
  video.set_listener([&](const AdEvent& e) { video_events.push_back(e.type); });
  video.load({true}, "ca-r");
  EXPECT_FALSE(video.is_loaded()) << "answers come at the next update";
  admob.update(0);
  ASSERT_TRUE(video.is_loaded());
  video.show();
  // The state of the double changes as soon as show is called; only the listener's events wait for
  // the next update.
  EXPECT_EQ(admob.showing(), AdKind::rewarded);
  admob.close();  // closed early: no reward
  admob.update(0);
  // Opening and started come from show and closed from close. All three arrive in one update, in
  // the order they happened, with no reward event before closed.
  EXPECT_EQ(video_events, (std::vector<AdEventType>{AdEventType::loaded, AdEventType::opening, AdEventType::started,
                                                    AdEventType::closed}));
  // Only what the game asks for is listed: update, finish_loads and close drive the double and
  // leave no entry. "child-directed" comes from the true passed in each load request.
  EXPECT_EQ(admob.calls(), (std::vector<std::string>{"initialize", "interstitial create ca-i",
                                                     "interstitial load ca-i child-directed",
                                                     "rewarded load ca-r child-directed", "rewarded show"}));
}

TEST(FakeAdMob, BannerVisibleOnlyWhenLoadedShownAndAlive) {
  fakes::FakeAdMob admob;
  auto banner = admob.create_banner("ca-b", ads::BannerSize::standard, ads::BannerPosition::bottom);
  banner->load({});
  // Shown before its load is answered, the banner stays invisible, but the request is remembered:
  // the next update makes it visible without a second show.
  banner->show();
  EXPECT_FALSE(admob.banner_visible());
  admob.update(0);
  EXPECT_TRUE(admob.banner_visible());
  banner->destroy();
  EXPECT_FALSE(admob.banner_visible());
  // The four are create, load, show and destroy. Updates and visibility queries add nothing to the
  // count.
  EXPECT_EQ(admob.count_calls("banner "), 4);
}

TEST(FakeAppLovin, TextsReachTheSinkFromUpdate) {
  fakes::FakeAppLovin lovin;
  std::vector<std::string> texts;
  // This name comes back as the first argument of the sink, which is why each expected text starts
  // with it.
  lovin.set_event_receiver("IntiizeLovin");
  lovin.set_event_sink([&](const std::string& r, const std::string& t) { texts.push_back(r + ":" + t); });
  lovin.set_answer(AdKind::rewarded, LoadAnswer::fail);
  lovin.load_rewarded_interstitial();
  lovin.emit("REWARDAPPROVEDINFO|abc|coins");
  EXPECT_TRUE(texts.empty());
  lovin.update(0);
  // The load is answered at the update, after the text emitted before it.
  EXPECT_EQ(texts, (std::vector<std::string>{"IntiizeLovin:REWARDAPPROVEDINFO|abc|coins", "IntiizeLovin:LOADFAILED"}));
  // Only rewarded was scripted to fail, so this interstitial gets the default answer and is ready
  // after one update.
  lovin.preload_interstitial();
  EXPECT_FALSE(lovin.has_preloaded_interstitial());
  lovin.update(0);
  ASSERT_TRUE(lovin.has_preloaded_interstitial());
  lovin.show_interstitial();
  lovin.close();
  // Discards what earlier updates delivered. The texts of show and close are still queued at this
  // point, so the final comparison sees just those two.
  texts.clear();
  lovin.update(0);
  EXPECT_EQ(texts, (std::vector<std::string>{"IntiizeLovin:DISPLAYEDINTER", "IntiizeLovin:HIDDENINTER"}));
}

TEST(FakeVelto, ResultsAsScripted) {
  fakes::FakeVelto velto;
  std::vector<ads::VeltoResult> results;
  auto record = [&](ads::VeltoResult r) { results.push_back(r); };
  // No placement has been made ready yet, so this show ends as failed at the next update.
  velto.show(record);
  velto.set_ready(ads::velto_rewarded_placement, true);
  velto.show(ads::velto_rewarded_placement, record);
  // A ready placement stays on screen until finish is called, so the update below delivers only
  // the failure of the first show.
  EXPECT_TRUE(velto.showing());
  velto.update(0);
  EXPECT_EQ(results, std::vector<ads::VeltoResult>{ads::VeltoResult::failed});
  velto.finish(ads::VeltoResult::skipped);
  // With auto_result set, the next show ends by itself and needs no finish call. The placement is
  // still ready from before, so one set_ready serves both shows.
  velto.auto_result = ads::VeltoResult::finished;
  velto.show(ads::velto_rewarded_placement, record);
  velto.update(0);
  EXPECT_EQ(results, (std::vector<ads::VeltoResult>{ads::VeltoResult::failed, ads::VeltoResult::skipped,
                                                    ads::VeltoResult::finished}));
}

TEST(Services, DoublesReplaceDesktopFacilitiesAndQuitIsAFlag) {
  services::testing::TempDir dir;
  ServiceConfig config;
  config.data_dir = dir.path();
  Services::Overrides o;
  auto admob = std::make_unique<fakes::FakeAdMob>();
  // The pointer is taken before the move because Services owns the double afterwards. It stays
  // usable only as long as s lives, and the same holds for share_ptr.
  auto* admob_ptr = admob.get();
  o.admob = std::move(admob);
  auto share = std::make_unique<fakes::FakeShareSheet>();
  auto* share_ptr = share.get();
  o.share_sheet = std::move(share);
  Services s(config, std::move(o));

  bool initialised = false;
  s.admob().initialize([&] { initialised = true; });
  // The callback runs although the test never updates the double itself: Services passes its own
  // update on to the replacement.
  s.update(1.0 / 60);
  EXPECT_TRUE(initialised);
  EXPECT_EQ(admob_ptr->calls(), std::vector<std::string>{"initialize"});
  s.share_sheet().share({"t", "s", {"f.png"}});
  EXPECT_EQ(share_ptr->requests.size(), 1u);
  // DesktopShareSheet would write this file into the data folder, so its absence shows that the
  // double took its place.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "shares.jsonl"));

  EXPECT_FALSE(s.quit_requested());
  s.request_quit();
  EXPECT_TRUE(s.quit_requested());
  s.update(std::nan(""));  // a bad frame time counts as zero and changes nothing
  EXPECT_TRUE(s.quit_requested());
}

}  // namespace
}  // namespace services
