// What the first scenes and the rooms' shared buttons hold beyond their own controllers, met the
// way a child meets them: the toast behaviour rides on the persistent ad hub, a press on the
// star-for-a-video button is reported, the achievements button shows in the rooms, and the
// splash, menu and selection decorations move by themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "GameHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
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
  ASSERT_TRUE(*game::ToastMessage::Instance);
  (*game::ToastMessage::Instance)->ShowToastMessage("Saved!");
  h.frame();
  ASSERT_EQ(h.toasts->history.size(), 1u);
  EXPECT_EQ(h.toasts->history.back().text, "Saved!");
}

TEST_F(Placements, APressOnTheVideoForAStarButtonIsReportedOnceAsARewardedAdClickNamingItsRoom) {
  for (const char* room : {"Saloon", "Dentist", "Kitchen", "MailOffice", "Library"}) {
    SCOPED_TRACE(room);
    start_at(room);
    h.analytics->events.clear();
    h.tap("WatchVideo");
    int reported = 0;
    for (const auto& e : h.analytics->events) {
      if (e.name != "RewardedAd") continue;
      ++reported;
      ASSERT_EQ(e.params.size(), 1u);
      EXPECT_EQ(e.params[0].name, room);
      EXPECT_EQ(std::get<std::string>(e.params[0].value), "Get Star");
    }
    EXPECT_EQ(reported, 1);
    EXPECT_NE(h.find("WatchVideoPopup"), nullptr);  // the press still asks first
  }
}

TEST_F(Placements, AReportingButtonInASceneWithoutTheAdHubStillAnswersAndReportsNothing) {
  h.load_fixture(R"([
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]}, "components": [{"type": "Camera"}]},
    {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}],
     "children": [{"id": "b", "name": "Reward", "transform": {"size": [200, 200]},
                   "components": [{"type": "Image"}, {"type": "Button"}, {"type": "SendAnalyticsDetails"}]}]}])");
  h.frames(2);
  h.tap("Reward");
  h.frame();
  EXPECT_TRUE(h.analytics->events.empty());
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(Placements, TheMenusShowTheAchievementsButtonAndItsPressDropsThePanelIn) {
  for (const char* scene : {"main menu", "Selection"}) {
    start_at(scene);
    engine::SceneObject* ab = h.find("AB");
    ASSERT_NE(ab, nullptr) << scene;
    ab->set_active(false);  // whatever hid it, the next frame shows it again outside the splash
    h.frames(2);
    ASSERT_TRUE(ab->active_self()) << scene;
    if (h.find("CloseGDPRPanel")) h.tap("CloseGDPRPanel");  // the first visit's notice for grown-ups
    h.tap("AB");
    h.advance(3.5);
    engine::SceneObject* content = h.find("AchievementsContent");
    ASSERT_NE(content, nullptr) << scene;
    EXPECT_NEAR(content->transform().local_position().y, 0.f, 0.01f) << scene;
  }
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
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

TEST_F(Placements, TheSplashTitleDropsInFromAboveTheScreenAndSettles) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneObject* banner = h.find("TitleBanner");
  ASSERT_NE(banner, nullptr);
  h.frame();
  const float rest_y = 220.f / 108.f;  // where the scene puts it, in world units
  EXPECT_GT(banner->transform().position().y, rest_y + 3.f);
  h.advance(1.5);
  EXPECT_NEAR(banner->transform().position().y, rest_y, 0.02f);
  EXPECT_NEAR(banner->transform().position().x, 0.f, 1e-3f);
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

TEST_F(Placements, TheMenuArrowsPointAtPlayFromBothSidesTheMoreAppsButtonBreathesAndThePinwheelTurnsAndWhooshes) {
  start_at("main menu");
  const float play_x = world("Play").x;
  engine::SceneObject* blades = h.find("Pinwheel/Blades");
  engine::SceneObject* more = h.find("MoreApps");
  ASSERT_TRUE(blades && more);
  float left_min = 1e9f, left_max = -1e9f, scale_min = 9.f, turned = 0.f;
  float last = blades->transform().local_euler_angles().z;
  for (int i = 0; i < 120; ++i) {
    h.frame();
    const float gap = play_x - world("PlayHintLeft").x;
    left_min = std::min(left_min, gap);
    left_max = std::max(left_max, gap);
    scale_min = std::min(scale_min, more->transform().local_scale().x);
    const float z = blades->transform().local_euler_angles().z;
    turned += std::abs(std::remainder(z - last, 360.f));
    last = z;
  }
  EXPECT_GT(left_min, 0.f);  // always left of Play
  EXPECT_NEAR(left_max - left_min, 0.2f, 0.03f);
  EXPECT_LT(scale_min, 0.999f);
  EXPECT_GT(scale_min, 0.97f);  // a breath, not a shrink
  EXPECT_GT(turned, 90.f);  // two seconds of a steadily turning pinwheel

  if (h.find("CloseGDPRPanel")) h.tap("CloseGDPRPanel");
  h.tap("Pinwheel/Blades");
  EXPECT_TRUE(blades->get<engine::AudioSource>().is_playing());  // a tap gives it a whoosh
}

TEST_F(Placements, TheSelectionSignsLightsChaseEveryPointThreeSecondsAndATapPops) {
  start_at("Selection");
  auto* image = h.find("Sign")->get_component<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  std::set<std::string> seen;
  int changes = 0;
  std::string last = image->sprite.path();
  for (int i = 0; i < 60; ++i) {
    h.frame();
    const std::string now = image->sprite.path();
    seen.insert(now);
    changes += now != last;
    last = now;
  }
  EXPECT_EQ(seen, (std::set<std::string>{"art/menu/sign_lights_a.svg", "art/menu/sign_lights_b.svg"}));
  EXPECT_GE(changes, 3);  // one second: a change at 0.3, 0.6 and 0.9 s
  EXPECT_LE(changes, 4);
  h.tap("Sign");
  EXPECT_TRUE(h.find("Sign")->get<engine::AudioSource>().is_playing());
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
