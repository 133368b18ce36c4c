// What the first scenes and the rooms' shared buttons hold beyond their own controllers, met the
// way a child meets them: the toast behaviour rides on the persistent ad hub, a press on the
// star-for-a-video button is reported, the achievements button shows in the rooms, and the
// splash, menu and selection decorations move by themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "game/sharing/ToastMessage.h"

namespace {

using engine::SceneManager;

class Placements : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void start_at(const char* scene) {
    ASSERT_TRUE(h.load_scene("splash"));
    if (std::string(scene) == "splash") return;
    SceneManager::load_scene(scene);
    h.frames(3);
    h.advance(1.5);
    ASSERT_EQ(SceneManager::active_scene_name(), scene);
  }
  glm::vec3 world(const char* name) const {
    engine::SceneObject* o = h.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->transform().position() : glm::vec3(0);
  }
};

TEST_F(Placements, TheToastBehaviourComesWithTheHubAndOutlivesTheSceneChanges) {
  start_at("Saloon");
  ASSERT_TRUE(game::ToastMessage::Instance);
  game::ToastMessage::Instance->ShowToastMessage("Saved!");
  h.frame();
  ASSERT_EQ(h.toasts->history.size(), 1u);
  EXPECT_EQ(h.toasts->history.back().text, "Saved!");
}

TEST_F(Placements, APressOnTheVideoForAStarButtonIsReportedOnceAsARewardedAdClick) {
  start_at("Saloon");
  h.analytics->events.clear();
  h.tap("WatchVideo");
  int reported = 0;
  for (const auto& e : h.analytics->events) {
    if (e.name != "RewardedAd") continue;
    ++reported;
    ASSERT_EQ(e.params.size(), 1u);
    EXPECT_EQ(e.params[0].name, "Room");
    EXPECT_EQ(std::get<std::string>(e.params[0].value), "Get Star");
  }
  EXPECT_EQ(reported, 1);
  EXPECT_NE(h.find("WatchVideoPopup"), nullptr);  // the press still asks first
}

TEST_F(Placements, TheAchievementsButtonIsShownInARoomEvenAfterSomethingHidIt) {
  start_at("Library");
  engine::SceneObject* ab = h.find("AB");
  ASSERT_NE(ab, nullptr);
  ab->set_active(false);
  h.frames(2);
  EXPECT_TRUE(ab->active_self());
}

TEST_F(Placements, TheSplashSunTurnsAndItsCloudDriftsRight) {
  start_at("splash");
  h.frames(2);
  engine::SceneObject* sun = engine::SceneObject::find("Sun");
  ASSERT_NE(sun, nullptr);
  const float angle0 = sun->transform().local_euler_angles().z;
  const glm::vec3 cloud0 = world("Cloud");
  h.advance(1.0);
  EXPECT_GT(std::abs(sun->transform().local_euler_angles().z - angle0), 5.f);
  const glm::vec3 cloud1 = world("Cloud");
  EXPECT_GT(cloud1.x, cloud0.x + 0.5f);
  EXPECT_NEAR(cloud1.y, cloud0.y, 1e-3f);
}

TEST_F(Placements, TheMenuHintArrowNudgesTowardPlayAndBack) {
  start_at("main menu");
  const float play_x = world("Play").x;
  float nearest = 1e9f, farthest = -1e9f;
  for (int i = 0; i < 90; ++i) {
    h.frame();
    const float gap = world("PlayHint").x - play_x;
    nearest = std::min(nearest, gap);
    farthest = std::max(farthest, gap);
  }
  EXPECT_GT(nearest, 0.f);                      // always to the right of Play, pointing at it
  EXPECT_NEAR(farthest - nearest, 0.25f, 0.03f);  // one full swing to and fro
}

TEST_F(Placements, TheSelectionRatingCardGrowsFromNothingEachTimeItShows) {
  start_at("Selection");
  // The panel shows now and then by itself; here it is shown the way the rating behaviour does.
  engine::SceneObject* panel = h.find("Canvas")->transform().find("RatingPanel");
  ASSERT_NE(panel, nullptr);
  for (int round = 0; round < 2; ++round) {
    panel->set_active(true);
    engine::SceneObject* card = panel->transform().find("Card");
    ASSERT_NE(card, nullptr);
    h.frame();
    EXPECT_LT(card->transform().local_scale().x, 0.6f) << round;
    h.advance(0.5);
    EXPECT_NEAR(card->transform().local_scale().x, 1.f, 1e-3f) << round;
    EXPECT_NEAR(card->transform().local_scale().y, 1.f, 1e-3f) << round;
    panel->set_active(false);
    h.frame();
  }
}

}  // namespace
