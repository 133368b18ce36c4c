// The persistent camera: in a scene with "buttons" it takes them away for one drawn frame, clicks
// and flashes, and always brings them back; where a scene has none, it is not offered.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/sharing/CaptureScrn.h"

namespace {

using engine::SceneManager;
using engine::log::Level;

class Capture : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  void to_selection() {
    ASSERT_TRUE(h.load_scene("splash"));
    h.advance(4.1);
    ASSERT_EQ(SceneManager::active_scene_name(), "main menu");
    h.frame();
    // The menu has no "buttons" to clear away: no camera there.
    EXPECT_EQ(h.find("CaptureButton"), nullptr);
    h.tap("CloseGDPRPanel");
    h.tap("Play");
    h.frames(2);
    ASSERT_EQ(SceneManager::active_scene_name(), "Selection");
  }
  game::CaptureScrn& camera() { return **game::CaptureScrn::Instance; }
  engine::SceneObject* buttons() { return camera().BtnHome.get(); }
};

TEST_F(Capture, TheCameraTakesTheButtonsAwayForOneFrameAndAlwaysBringsThemBack) {
  to_selection();
  ASSERT_NE(h.find("CaptureButton"), nullptr);
  ASSERT_NE(buttons(), nullptr);
  EXPECT_EQ(buttons()->name(), "buttons");
  EXPECT_EQ(camera().object().set(), engine::ObjectSet::persistent);

  h.log().clear();
  h.tap("CaptureButton");
  EXPECT_TRUE(camera().capturing());
  EXPECT_FALSE(buttons()->active_self());
  EXPECT_EQ(h.find("CaptureButton"), nullptr);  // the camera is not in its own picture either
  EXPECT_TRUE(camera().object().get<engine::AudioSource>().is_playing());
  EXPECT_TRUE(h.log().contains(Level::info, "hello"));
  EXPECT_TRUE(h.log().contains(Level::info, "Inside the capture screen"));
  EXPECT_TRUE(h.log().contains(Level::info, "Application Data-->"));
  camera().CaptureButtonUp();  // asked again while away (the button is hidden): nothing more happens
  h.frames(3);
  EXPECT_TRUE(buttons()->active_self());
  EXPECT_NE(h.find("CaptureButton"), nullptr);
  EXPECT_EQ(h.log().count(Level::info, "btn visible"), 1);
  EXPECT_NE(h.find("CameraFlash"), nullptr);
  h.advance(game::CaptureScrn::flash_seconds + 0.1);
  EXPECT_EQ(h.find("CameraFlash"), nullptr);
  EXPECT_EQ(h.log().count(Level::error), 0);

  // The room buttons work as before, and a room without "buttons" offers no camera.
  h.tap("Room_MailOffice");
  h.frames(2);
  ASSERT_EQ(SceneManager::active_scene_name(), "MailOffice");
  EXPECT_EQ(h.find("CaptureButton"), nullptr);
  EXPECT_EQ(buttons(), nullptr);
}

TEST_F(Capture, ButtonsTheSceneHidItselfStayHiddenAndALeavingSceneTakesNothingAlong) {
  to_selection();
  camera().disableButtons();
  camera().CaptureScreen();
  h.frames(4);
  EXPECT_FALSE(buttons()->active_self());
  camera().enableButtons();
  EXPECT_TRUE(buttons()->active_self());

  // The scene changes while the buttons are away: the next scene is served afresh.
  h.tap("CaptureButton");
  h.tap("Home");  // not in "buttons", still there
  h.frames(4);
  ASSERT_EQ(SceneManager::active_scene_name(), "main menu");
  EXPECT_FALSE(camera().capturing());
  h.tap("Play");
  h.frames(2);
  ASSERT_EQ(SceneManager::active_scene_name(), "Selection");
  ASSERT_NE(buttons(), nullptr);
  EXPECT_TRUE(buttons()->active_self());
  EXPECT_NE(h.find("CaptureButton"), nullptr);
  EXPECT_EQ(h.log().count(Level::error), 0);
}

}  // namespace
