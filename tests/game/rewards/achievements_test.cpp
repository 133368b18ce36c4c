/*
 * Drives the achievements hub, the panel and the badge through a game harness and checks what they
 * store and show. Points enter through the updater's Add, are kept in Settings under the
 * achievement's key, and lead to a queued progress notification or an unlock notification. An
 * unlock or a completed row raises the static notificationCount, which the badge displays, and a
 * claim lowers it again. The helpers reach the updater through its static Instance, so the hub has
 * to be instantiated before they are used. Stored values that a panel should pick up must be set
 * before the room is built.
 */
#include <algorithm>
#include <set>

#include "RewardsFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Register.h"
#include "game/rewards/AchievementItem.h"
#include "game/rewards/AchievementManager.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rewards/AchivementUnlockNotification.h"
#include "game/rewards/Orv_GameData.h"
#include "game/rewards/Orv_GlobalConstant.h"
#include "game/rewards/RewardHelpers.h"

using namespace rewards_test;
using game::AchievementManager;
using game::AchievementUpdater;
using game::Orv_GlobalConstant;

namespace {

class Achievements : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  // The persistent hub of the first scene, then a room with the achievements button and panel.
  void start() {
    engine::instantiate(*engine::SceneLoader::prefab("achievements_hub"));
    open_room(h, {"achievements"});
  }
  // The first star reaches the static holder behind Instance, the second the updater it refers to.
  // Tests that compare identities read the same holder with get().
  AchievementUpdater& updater() { return **AchievementUpdater::Instance; }
  engine::SceneObject& hub() { return updater().object(); }
  engine::SceneObject& unlock_note() { return updater().achivementUnlockNotification->object(); }
  engine::SceneObject& update_note() { return updater().achivementUpdateNotification->object(); }
  static std::string text(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : "<none>"; }
  // Joins name, points before and points added, for example "clean 12.5 +50", so one comparison
  // covers the whole notification.
  std::string update_text() {
    auto& n = *updater().achivementUpdateNotification;
    return text(n.descriptionText) + " " + text(n.alreadyPoints) + " " + text(n.addingPoints);
  }
  // Looked up anew on every call, because reopening the room builds a new panel and a kept
  // reference would point at the old one.
  engine::SceneObject& panel() { return part(need(h, "Achievements"), "AchievementsContent"); }
  // Finds a row by its achievement key, not by its title. An unknown key throws, which fails the
  // test with the key in the message.
  game::AchievementItem& row_of(const std::string& key) {
    for (auto& row : panel().get<AchievementManager>().achievementsRows)
      if (auto* r = row.get(); r->get<game::AchievementItem>().key == key) return r->get<game::AchievementItem>();
    throw std::runtime_error("no row for " + key);
  }
  bool badge_shown() { return part(need(h, "AB"), "Badge").active_self(); }
  std::string badge_text() { return part(need(h, "AB"), "Count").get<engine::ui::Text>().text; }
};

TEST_F(Achievements, ThePanelListsEveryKeyTheGameReportsWithReadableTextAndTwoIcons) {
  start();
  const std::set<std::string> reported{"clean", "tea", "clock", "AC_task", "phone", "panda_frame", "music_title", "Play_Music", "BronzeFree"};
  const auto& list = panel().get<AchievementManager>().Achievements;
  std::set<std::string> keys, names;
  for (const auto& a : list) {
    SCOPED_TRACE(a.Key);
    keys.insert(a.Key);
    // The name is part of the stored claim flag: "Tea Party" is kept as "isTea Party", so two
    // achievements with one name would share a flag.
    names.insert(a.Name);
    EXPECT_GT(a.Description.size(), 20u);
    EXPECT_TRUE(a.IconIncomplete.valid());
    EXPECT_TRUE(a.IconComplete.valid());
    EXPECT_FALSE(a.IconIncomplete == a.IconComplete);
    EXPECT_GT(a.RewardPoints, 0);
  }
  EXPECT_EQ(keys, reported);
  EXPECT_EQ(names.size(), list.size());  // the claimed flag is kept by name
  // This static list decides whether an addition is announced: without a panel to fill it, points
  // are stored but nothing is shown, as a later test checks.
  EXPECT_EQ(std::set<std::string>(AchievementManager::achivementKeys->begin(), AchievementManager::achivementKeys->end()), reported);
  // Each row shows its achievement: title, description, progress and target.
  auto& tea = row_of("tea");
  EXPECT_EQ(text(tea.name), "Tea Party");
  EXPECT_EQ(text(tea.curentProgress), "0");
  EXPECT_EQ(text(tea.target), "250");
  // At 0 of 250 the row shows its reward and no claim button; the two swap once the target is
  // reached.
  EXPECT_TRUE(tea.rewardImage->active_self());
  EXPECT_FALSE(tea.claimBtn->active_self());
}

TEST_F(Achievements, AnAdditionThatReachesTheTargetUnlocksOnce) {
  struct Case {
    float first, second;  // "phone" has the target 150
    bool unlocks;
  };
  // 100 + 50 meets 150 exactly, so the target itself counts as reached. 100 + 49.5 stops half a
  // point short. The last case starts with an addition of 0 and then overshoots in one step.
  for (Case c : {Case{100, 50, true}, Case{100, 49.5f, false}, Case{0, 400, true}}) {
    SCOPED_TRACE(c.first + c.second);
    h.restart();
    // Settings outlive restart(), as the claim test relies on, so they are wiped here, before
    // start() builds a panel from them. Otherwise the points of one case would carry over into the
    // next.
    engine::Settings::delete_all();
    start();
    updater().Add("phone", c.first);
    // Long enough for the first progress notification to come and go, so the second addition meets
    // an idle updater.
    h.advance(2.5);
    updater().Add("phone", c.second);
    EXPECT_EQ(engine::Settings::get_int("phoneunlock", 0), c.unlocks ? 1 : 0);
    EXPECT_EQ(unlock_note().active_self(), c.unlocks);
    EXPECT_EQ(Orv_GlobalConstant::notificationCount, c.unlocks ? 1 : 0);
    if (c.unlocks) {
      EXPECT_EQ(text(updater().achivementUnlockNotification->descriptionText), "phone is Unlocked");
    }
    h.advance(2.1);
    EXPECT_FALSE(unlock_note().active_self());  // shown for 2 s
    // The sum is stored uncapped: the third case leaves 400, although the target is 150.
    EXPECT_FLOAT_EQ(engine::Settings::get_float("phone"), c.first + c.second);
  }
}

TEST_F(Achievements, ASecondUnlockWhileTheFirstIsShownGetsItsFullTwoSeconds) {
  start();
  updater().Add("phone", 150);
  h.advance(1.5);
  updater().Add("clock", 150);
  EXPECT_EQ(text(updater().achivementUnlockNotification->descriptionText), "clock is Unlocked");
  // The first unlock alone would hide the note at 2.0 s. The second, at 1.5 s, moves that to 3.5
  // s, so the note is still up at 3.4 s and gone at 3.6 s.
  h.advance(1.9);
  EXPECT_TRUE(unlock_note().active_self());
  h.advance(0.2);
  EXPECT_FALSE(unlock_note().active_self());
  EXPECT_EQ(Orv_GlobalConstant::notificationCount, 2);
}

TEST_F(Achievements, ProgressBeyondAnUnlockedTargetIsStoredSilently) {
  start();
  updater().Add("clock", 150);
  h.advance(2.5);
  ASSERT_FALSE(unlock_note().active_self());
  // Cleared here so that the log check at the end sees just what the second addition writes.
  h.log().clear();
  updater().Add("clock", 50);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(engine::Settings::get_float("clock"), 200.f);
  EXPECT_FALSE(unlock_note().active_self());
  EXPECT_FALSE(update_note().active_self());
  // An empty queue shows that the notification was dropped and is not merely waiting for its turn.
  EXPECT_TRUE(updater().dictionaryToQue.empty());
  EXPECT_EQ(Orv_GlobalConstant::notificationCount, 1);
  EXPECT_FALSE(h.log().contains("dictionaryToQue"));
}

// The hub runs without a room, so no panel has filled achivementKeys. The points must be stored
// regardless, since a panel built later reads its progress from Settings.
TEST_F(Achievements, AKeyNoPanelHasListedYetIsStoredAndNothingIsShown) {
  engine::instantiate(*engine::SceneLoader::prefab("achievements_hub"));
  h.frames(2);
  updater().Add("clean", 50);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(engine::Settings::get_float("clean"), 50.f);
  EXPECT_FALSE(update_note().active_self());
  EXPECT_TRUE(updater().dictionaryToQue.empty());
}

// Records when the progress notification appears and what it says.
struct Shown {
  double at;
  std::string what;
};

TEST_F(Achievements, AdditionsInQuickSuccessionAreShownInOrderTwoSecondsEachAFifthApart) {
  start();
  std::vector<Shown> shown;
  bool was = false;
  const double t0 = engine::Time::time();
  // Steps the game frame by frame and records the moments when the notification appears or hides.
  // The argument is a time since t0, not a duration: watch(0.5) after watch(0.3) runs for 0.2 s
  // more.
  auto watch = [&](double until) {
    while (engine::Time::time() - t0 < until) {
      h.frame();
      const bool now = update_note().active_self();
      if (now && !was) shown.push_back({engine::Time::time() - t0, update_text()});
      if (!now && was) shown.push_back({engine::Time::time() - t0, "hidden"});
      was = now;
    }
  };
  updater().Add("clean", 50);
  watch(0.3);
  updater().Add("tea", 50);
  watch(0.5);
  updater().Add("phone", 150);  // an unlock in between runs its own cycle and leaves the queue alone
  watch(0.6);
  updater().Add("clock", 12.5f);
  watch(7.0);
  // A notification starts 0.1 s after the addition, stays for 2 s and leaves a gap of 0.1 s before
  // the next: 0.1 to 2.1, 2.2 to 4.2, 4.3 to 6.3. Watching until 7.0 leaves time to catch an
  // unwanted extra one.
  const std::vector<std::pair<double, std::string>> expected{
      {0.1, "clean 0 +50"}, {2.1, "hidden"}, {2.2, "tea 0 +50"}, {4.2, "hidden"}, {4.3, "clock 0 +12.5"}, {6.3, "hidden"}};
  // Has to stop the test on a mismatch, because the loop below indexes both lists together.
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Changes are noticed at frame ends, hence the tolerance, which stays well under the 0.1 s gap
    // being checked.
    EXPECT_NEAR(shown[i].at, expected[i].first, 0.04) << expected[i].second;
    EXPECT_EQ(shown[i].what, expected[i].second);
  }
  EXPECT_FALSE(updater().playing);
}

TEST_F(Achievements, TheProgressNotificationShowsThePointsBeforeInShortestForm) {
  start();
  updater().Add("clean", 12.5f);
  // Lets the first notification finish. The second then appears about 0.1 s after its addition and
  // can be read at 0.2 s.
  h.advance(2.5);
  updater().Add("clean", 50);
  h.advance(0.2);
  // The middle number is the total before the addition, 12.5, and not the new total of 62.5.
  EXPECT_EQ(update_text(), "clean 12.5 +50");
  struct Case {
    float value;
    const char* text;
  };
  // Covers a dropped zero fraction, a kept one, 0.1f without its binary rounding digits, negative
  // zero without a sign, and a large value without an exponent.
  for (Case c : {Case{50, "50"}, Case{12.5f, "12.5"}, Case{0.1f, "0.1"}, Case{-0.f, "0"}, Case{1e7f, "10000000"}, Case{-7, "-7"}})
    EXPECT_EQ(game::short_number(c.value), c.text);
}

TEST_F(Achievements, TheBadgeCountsCompletedAchievementsWaitingToBeClaimed) {
  start();
  h.frame();
  EXPECT_FALSE(badge_shown());
  updater().Add("tea", 250);
  h.frame();
  EXPECT_TRUE(badge_shown());
  EXPECT_EQ(badge_text(), "1");

  // The open panel shows the claim button; claiming brings the badge back to 0.
  need(h, "AB").get<engine::ui::Button>().click();
  // The panel needs a little over three seconds to drop in; the tap on the claim button below aims
  // at its resting place.
  h.advance(3.5);
  auto& tea = row_of("tea");
  ASSERT_TRUE(tea.claimBtn->active_self());
  EXPECT_FALSE(tea.rewardImage->active_self());
  EXPECT_EQ(text(tea.curentProgress), "250");
  h.tap(engine::ScriptTarget{std::string("ClaimButton")});
  h.frame();
  EXPECT_FALSE(tea.claimBtn->active_self());
  EXPECT_TRUE(tea.claimedImage->active_self());
  EXPECT_FALSE(tea.fill->active_self());
  // The claim flag is built from the Name, while points and the unlock flag are built from the
  // Key.
  EXPECT_EQ(engine::Settings::get_int("isTea Party"), 1);
  EXPECT_EQ(Orv_GlobalConstant::notificationCount, 0);
  EXPECT_FALSE(badge_shown());
  // Gives the icon time to reach its claimed position and size before they are measured.
  h.advance(0.5);
  EXPECT_NEAR(tea.achevmenticon->transform().local_position().x, 341.f, 0.01f);
  EXPECT_NEAR(tea.achevmenticon->transform().local_scale().x, 1.4f, 0.01f);
}

TEST_F(Achievements, ACompletedAchievementIsCountedOnceHoweverOftenItsPanelIsBuilt) {
  // Stored before start(), so no Add takes place and the count of 1 can come from building the
  // panel alone.
  engine::Settings::set_float("phone", 150);  // completed in an earlier run, never claimed
  start();
  EXPECT_EQ(Orv_GlobalConstant::notificationCount, 1);
  for (int visit = 0; visit < 2; ++visit) {  // the room is entered again: a new panel is built
    leave_room();
    open_room(h, {"achievements"});
    EXPECT_EQ(Orv_GlobalConstant::notificationCount, 1);
    // The key list is static and outlives the panel, so a build that appended without looking
    // would leave "phone" in it twice after the first return.
    EXPECT_EQ(std::count(AchievementManager::achivementKeys->begin(), AchievementManager::achivementKeys->end(), "phone"), 1);
  }
  EXPECT_TRUE(row_of("phone").claimBtn->active_self());
}

TEST_F(Achievements, AClaimSurvivesARestart) {
  engine::Settings::set_float("clock", 200);
  start();
  need(h, "AB").get<engine::ui::Button>().click();
  h.advance(3.5);
  row_of("clock").ClaimBtn();
  h.frame();  // stored settings are committed at the end of the frame

  // A new process on the same data folder.
  h.restart();
  start();
  auto& clock = row_of("clock");
  EXPECT_TRUE(clock.claimedImage->active_self());
  EXPECT_FALSE(clock.claimBtn->active_self());
  // The stored 200 points still mark the clock as completed, so a count of 0 proves that the claim
  // flag was read back as well.
  EXPECT_EQ(Orv_GlobalConstant::notificationCount, 0);
  EXPECT_FALSE(badge_shown());
}

TEST_F(Achievements, TheFirstBuildFillsTheProgressBarFromTheStoredProgress) {
  engine::Settings::set_float("tea", 125);
  start();
  // 125 of 250 points fill half the bar; "clean" has nothing stored and stays empty.
  EXPECT_FLOAT_EQ(row_of("tea").progressSlider->fill_amount(), 0.5f);
  EXPECT_FLOAT_EQ(row_of("clean").progressSlider->fill_amount(), 0.f);
}

TEST_F(Achievements, TheButtonDropsThePanelInFreshAndTheCloseButtonPutsItAway) {
  start();
  engine::SceneObject& ab = need(h, "AB");
  engine::SceneObject& content = panel();
  EXPECT_FLOAT_EQ(content.transform().local_position().y, 2012.f);
  h.tap("AB");  // LevelUp, then btn
  EXPECT_FLOAT_EQ(engine::Settings::get_float("BronzeFree"), 7.f);
  // While the panel is open the button is shrunk to nothing; closing restores its scale.
  EXPECT_EQ(ab.transform().local_scale(), glm::vec3(0));
  EXPECT_EQ(text(row_of("BronzeFree").curentProgress), "7");  // built after the addition
  h.advance(3.3);
  EXPECT_NEAR(content.transform().local_position().y, 0.f, 0.01f);
  EXPECT_FLOAT_EQ(content.transform().local_position().x, 423.f);

  h.tap("CloseButton");
  EXPECT_FALSE(content.active_self());
  EXPECT_EQ(content.transform().local_position(), glm::vec3(423, 2012, 0));
  EXPECT_EQ(ab.transform().local_scale(), glm::vec3(0.5f, 0.5f, 0));

  // Closing while the panel still drops in keeps it away.
  updater().Add("BronzeFree", 7);
  ab.get<engine::ui::Button>().click();
  h.advance(1.0);
  // 7 from the first tap, 7 from the direct addition and 7 from this click make 21.
  EXPECT_EQ(text(row_of("BronzeFree").curentProgress), "21");
  need(h, "CloseButton").get<engine::ui::Button>().click();
  // Waits past the moment the drop would have ended. A tween that survived the closing would have
  // pulled the panel away from y 2012 by now.
  h.advance(3.0);
  EXPECT_EQ(content.transform().local_position(), glm::vec3(423, 2012, 0));
}

TEST_F(Achievements, TheHubSurvivesSceneChangesAndLaterCopiesDoNotReplaceIt) {
  start();
  // Kept as plain pointers to compare identity later: a replaced instance would have another
  // address.
  AchievementUpdater* first = AchievementUpdater::Instance->get();
  game::Orv_GameData* data = game::Orv_GameData::Instance->get();
  engine::instantiate(*engine::SceneLoader::prefab("achievements_hub"));
  h.frame();
  EXPECT_EQ(AchievementUpdater::Instance->get(), first);
  EXPECT_EQ(game::Orv_GameData::Instance->get(), data);

  engine::SceneManager::load_scene("main menu");
  h.frames(2);
  EXPECT_EQ(AchievementUpdater::Instance->get(), first);
  int hubs = 0;
  // Counts persistent roots by name; a second copy that had made itself persistent would give 2.
  for (auto* r : engine::World::get().roots(engine::ObjectSet::persistent)) hubs += r->name() == "AchievementsHub" ? 1 : 0;
  EXPECT_EQ(hubs, 1);  // the copy stayed with its scene
  // The notifications are drawn by the new scene's camera.
  EXPECT_EQ(first->object().get<engine::ui::Canvas>().world_camera.get(), engine::ui::Camera::main());
  // Without this, the comparison above would also pass when both cameras are null.
  EXPECT_NE(engine::ui::Camera::main(), nullptr);
}

TEST(AchievementList, BadEntriesAreRefusedWhenTheSceneLoads) {
  testing_support::GameHarness h;
  struct Case {
    const char* entry;
    const char* problem;
  };
  // One mistake per entry: a target of 0, an unknown member, a missing Key and an icon path that
  // does not resolve. The second string is a fragment expected in the first reported problem.
  const Case cases[] = {
      {R"({"Key": "tea", "Name": "Tea", "TargetProgress": 0})", "must be above 0"},
      {R"({"Key": "tea", "Name": "Tea", "TargetProgress": 10, "Target": 5})", "unknown member \"Target\""},
      {R"({"Name": "Tea", "TargetProgress": 10})", "needs a Key and a Name"},
      {R"({"Key": "tea", "Name": "Tea", "TargetProgress": 10, "IconComplete": "art/none.svg"})", "IconComplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string scene = std::string(R"([{"id": "p", "name": "Panel", "components": [{"type": "AchievementManager", "Achievements": [)") +
                              c.entry + "]}]}]";
    const auto r = engine::SceneLoader::build_text(scene, "bad_list");
    // Must stop the test here, since front() on an empty problem list is undefined.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.problems.front().find(c.problem), std::string::npos) << r.problems.front();
  }
}

}  // namespace

namespace {

// Any room gets the achievements button, its badge and the panel from one instance line.
TEST(AchievementsInAnyRoom, OneTemplateInstanceGivesTheButtonTheBadgeAndThePanel) {
  testing_support::GameHarness h;
  engine::instantiate(*engine::SceneLoader::prefab("achievements_hub"));
  // Has to be stored before the fixture loads, because the panel counts completed rows while it is
  // built.
  engine::Settings::set_float("tea", 250);  // completed, not claimed: the badge counts it
  h.load_fixture(R"([
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]}, "components": [{"type": "Camera"}]},
    {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}],
     "children": [{"prefab": "achievements", "id": "ach"}]}])");
  h.frames(2);
  engine::SceneObject& ab = need(h, "AB");
  engine::SceneObject& content = part(need(h, "Achievements"), "AchievementsContent");
  h.tap("AB");
  h.advance(3.4);
  EXPECT_NEAR(content.transform().local_position().y, 0.f, 0.01f);
  EXPECT_TRUE(part(ab, "Badge").active_self());
  EXPECT_EQ(part(ab, "Count").get<engine::ui::Text>().text, "1");
  h.tap("ClaimButton");
  h.frames(2);
  EXPECT_FALSE(part(ab, "Badge").active_self());
  EXPECT_EQ(engine::Settings::get_int("isTea Party"), 1);
  // Covers the whole run, from the hub through the claim.
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
