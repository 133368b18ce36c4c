/*
 * Plays the game's real scenes from the splash onward by tapping their buttons and moving the
 * clock, then checks which scene is active and what it shows. The fixture's helpers build on each
 * other: the selection is reached through the main menu, and the main menu through the splash, so
 * a test calls just the one for its starting point. Scene changes need frames to take effect, so a
 * tap is followed by at least one frame before the active scene is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ads_sequence.h"

namespace {

using engine::SceneManager;

// The real scenes, played from the splash.
class Flow : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  // Waits just past the splash's four seconds, so the hand-over itself is part of every path that
  // starts here.
  void to_main_menu() {
    ASSERT_TRUE(h.load_scene("splash"));
    h.advance(4.1);
    ASSERT_EQ(SceneManager::active_scene_name(), "main menu");
  }
  void to_selection() {
    to_main_menu();
    h.tap("CloseGDPRPanel");  // the consent panel greets a first start
    h.tap("Play");
    h.frame();
    ASSERT_EQ(SceneManager::active_scene_name(), "Selection");
  }
  // Looks the object up afresh at each call, so the count can be read in whichever scene is
  // active.
  int counter() { return h.find("ad_sequence")->get<game::ads_sequence>().ads_counter; }
};

TEST_F(Flow, TheSplashFillsItsBarAndHandsOverAtFourSeconds) {
  ASSERT_TRUE(h.load_scene("splash"));
  h.advance(2.0);
  EXPECT_NEAR(h.find("BarFill")->transform().local_scale().x, 0.51f, 0.02f);
  // Brackets the hand-over: 2.0 + 1.9 = 3.9 s is still the splash, and 0.2 s more makes 4.1 s.
  h.advance(1.9);
  EXPECT_EQ(SceneManager::active_scene_name(), "splash");
  h.advance(0.2);
  EXPECT_EQ(SceneManager::active_scene_name(), "main menu");
  EXPECT_NE(h.find("AdsManager"), nullptr);  // the persistent ad objects came along
}

TEST_F(Flow, MainMenuLeavesFallOnBothSidesBehindTheButtons) {
  to_main_menu();
  h.advance(2.6);
  auto leaves = engine::SceneObject::find("Leaves")->transform().children();
  int count = 0;
  for (auto* c : leaves)
    if (c->name() == "Leaf(Clone)" || c->name() == "Leaf") {
      ++count;
      // The first leaf found must have index 0 and the second index 1; another child ahead of them
      // would shift these numbers.
      EXPECT_EQ(c->transform().sibling_index(), 0 + (count - 1));  // first children: drawn behind
      const float x = c->transform().position().x;
      EXPECT_TRUE((x >= -7.01f && x <= -5.99f) || (x >= 5.99f && x <= 7.01f)) << x;
    }
  EXPECT_EQ(count, 2);
  // They are drawn in front of the full-screen background (painter's order inside the canvas)
  // and behind the title and the buttons.
  const auto* leaves_layer = engine::SceneObject::find("Leaves");
  EXPECT_GT(leaves_layer->transform().sibling_index(), h.find("Background")->transform().sibling_index());
  // Sibling indices compare drawing order only under one parent, so the check above depends on
  // this one.
  EXPECT_EQ(leaves_layer->parent(), h.find("Background")->parent());
  EXPECT_LT(leaves_layer->transform().sibling_index(), h.find("Play")->transform().sibling_index());
  h.advance(3.1);  // each is gone 3 s after it came
  int left = 0;
  // Adds one for each name that begins with "Leaf", clones included.
  for (auto* c : engine::SceneObject::find("Leaves")->transform().children()) left += c->name().rfind("Leaf", 0) == 0;
  EXPECT_LE(left, 4);
}

TEST_F(Flow, ARoomThroughItsLoadingSceneByTapAndTheSelectionSunTurns) {
  to_selection();
  const float sun0 = h.find("Sun")->transform().local_euler_angles().z;
  h.advance(1.0);
  EXPECT_NEAR(h.find("Sun")->transform().local_euler_angles().z - sun0, -20.f, 0.5f);

  h.tap("Room_Saloon");
  h.frame();
  ASSERT_EQ(SceneManager::active_scene_name(), "Loading_Saloon");
  EXPECT_EQ(counter(), 1);
  // The loading screen's native-ad panel is there and hidden from the start.
  const engine::SceneObject* native_ad = nullptr;
  // Goes through the canvas's direct children so that the panel is found even while it is
  // inactive.
  for (const auto* c : h.find("Canvas")->transform().children())
    if (c->name() == "NativeAdPanel") native_ad = c;
  ASSERT_NE(native_ad, nullptr);
  EXPECT_FALSE(native_ad->active_self());
  auto& percent = h.find("Percent")->get<engine::ui::Text>();
  // Stays -1 until the first frame that shows 100, so later frames at 100 don't move the start of
  // the three seconds.
  double full_at = -1;
  // The limit of 60 is a reading of the game's clock, not time spent in this loop; it keeps a
  // prompt that never comes from hanging the test.
  while (engine::Time::unscaled_time() < 60 && !h.find("Prompt")) {
    h.frame();
    const int shown = std::stoi(percent.text);
    ASSERT_LE(shown, 100);
    if (shown == 100 && full_at < 0) full_at = engine::Time::unscaled_time();
  }
  ASSERT_GT(full_at, 0);
  EXPECT_NEAR(engine::Time::unscaled_time() - full_at, 3.0, 0.1);  // the prompt shows 3 s after the bar is full
  h.tap("TapToContinue");
  h.frames(3);
  EXPECT_EQ(SceneManager::active_scene_name(), "Saloon");

  h.tap("Back");
  h.frame();
  EXPECT_EQ(SceneManager::active_scene_name(), "Selection");
  EXPECT_EQ(counter(), 2);
}

TEST_F(Flow, WithoutATapTheLoadingSceneContinuesByItselfAfterTenSeconds) {
  to_selection();
  h.tap("Room_Kitchen");
  h.frame();
  ASSERT_EQ(SceneManager::active_scene_name(), "Loading_Kitchen");
  while (!h.find("Prompt")) h.frame();
  // The ten seconds count from the prompt's appearance, not from the scene's start: 9.8 s is too
  // early, 10.2 s is past it.
  h.advance(9.8);
  EXPECT_EQ(SceneManager::active_scene_name(), "Loading_Kitchen");
  h.advance(0.4);
  EXPECT_EQ(SceneManager::active_scene_name(), "Kitchen");
}

TEST_F(Flow, RoomsReachedDirectlyAndTheEatingSceneByIndex) {
  to_selection();
  struct Case {
    const char* button;
    const char* scene;
  };
  for (Case c : {Case{"Room_MailOffice", "MailOffice"}, Case{"Room_Library", "Library"}, Case{"Room_Eating", "Eating"}}) {
    h.tap(c.button);
    h.frame();
    EXPECT_EQ(SceneManager::active_scene_name(), c.scene);
    h.tap("Back");
    h.frame();
    ASSERT_EQ(SceneManager::active_scene_name(), "Selection");
    h.frame();
    // The visit before the loop is the first, so the return from the Library is the third. An open
    // panel is put away before the next room button is tapped.
    if (h.find("RatingPanel")) h.tap("HideAllPanel");  // the rating panel on the third visit
  }
  EXPECT_EQ(SceneManager::active_build_index(), 2);
  EXPECT_EQ(engine::Project::scene_index("Eating"), 4);
  h.tap("Home");
  h.frame();
  EXPECT_EQ(SceneManager::active_scene_name(), "main menu");
}

TEST_F(Flow, PlayAgainStartsTheRoomOverWithEverythingWhereTheLayoutKeepsIt) {
  to_selection();
  h.tap("Room_Eating");
  h.frames(2);
  ASSERT_EQ(SceneManager::active_scene_name(), "Eating");
  // This reference empties when its object is destroyed. The scene's name and index are the same
  // before and after Play Again, so the emptied reference is what proves a reload.
  engine::Ref<engine::SceneObject> mia = h.find("Mia");
  const glm::vec3 placed = mia->transform().local_position();
  h.drag("Mia", glm::vec2{960, 300}, 0.4);
  h.frames(30);
  ASSERT_GT(glm::distance(mia->transform().local_position(), placed), 50.f);  // the child moved her

  h.tap("PlayAgain");
  h.frames(2);
  EXPECT_EQ(SceneManager::active_scene_name(), "Eating");
  EXPECT_EQ(SceneManager::active_build_index(), 4);
  EXPECT_EQ(mia.get(), nullptr);  // a fresh scene
  ASSERT_NE(h.find("Mia"), nullptr);
  EXPECT_LT(glm::distance(h.find("Mia")->transform().local_position(), placed), 0.5f);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
