/*
 * Drives the mail office and library rooms with taps, scroll positions and direct calls to room
 * operations, then reads back stored settings, sprite paths, animation and audio state. Each test
 * goes through enter() before it looks objects up by name, since the names belong to the loaded
 * room. Frames or seconds are run between an action and its check, so the result is read after the
 * engine has worked on it.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameHarness.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/rooms/Library.h"
#include "game/rooms/MailOffice.h"

namespace {

using engine::SceneObject;

// A real room entered after the first scene made the persistent objects.
class Room : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void enter(const char* scene) {
    // ASSERT_ macros return from the function they stand in, so this helper has to return void.
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene(scene);
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), scene);
  }
  std::string sprite_of(const char* name) { return h.find(name)->get<engine::ui::Image>().sprite.path(); }
};

TEST_F(Room, EachBathroomDoorStoresItsOwnKeyOnEveryTap) {
  struct Case {
    const char* scene;
    const char* key;
    float dx;  // world units the door moves when it closes
    const char* closed;
  };
  for (const Case c : {Case{"MailOffice", "BathDoor99n", 0.7f, "art/rooms/mailoffice/bath_door_closed.svg"},
                       Case{"Library", "BathDoor09n", 0.9f, "art/rooms/library/bath_door_closed.svg"}}) {
    SCOPED_TRACE(c.scene);
    enter(c.scene);
    if (std::string(c.scene) == "Library") {  // the door stands at the disco end
      h.find("RoomScroll")->get<engine::ui::ScrollRect>().set_horizontal_normalized_position(0.f);
      h.frames(2);
    }
    SceneObject* door = h.find("BathDoor23");
    // Taken after the scroll, because scrolling moves the door with the room and would spoil the
    // difference measured below.
    const float x0 = door->transform().position().x;
    h.tap("BathDoor23");
    h.frame();
    // The default of -1 tells a key that was never written from a stored 0, which means closed
    // here.
    EXPECT_EQ(engine::Settings::get_int(c.key, -1), 0);
    EXPECT_NEAR(door->transform().position().x, x0 + c.dx, 1e-3f);
    EXPECT_EQ(sprite_of("BathDoor23"), c.closed);
    h.tap("BathDoor23");
    h.frame();
    EXPECT_EQ(engine::Settings::get_int(c.key, -1), 1);
    // The second tap undoes the shift exactly: in the mail office x0, then x0 + 0.7, then x0
    // again.
    EXPECT_NEAR(door->transform().position().x, x0, 1e-3f);
  }
  EXPECT_FALSE(engine::Settings::has_key("BathDoor90n"));  // the saloon's key is left alone
}

TEST_F(Room, TheMailOfficeAirConditionerOffEmptiesTheFillAndNothingRaisesItAgain) {
  enter("MailOffice");
  h.find("RoomScroll")->get<engine::ui::ScrollRect>().set_horizontal_normalized_position(1.f);  // its end of the room
  h.frames(2);
  SceneObject* air = h.find("AC")->transform().child(0);
  auto& fill = air->get<engine::ui::Image>();
  // Starting from a full 1 makes the later 0 proof that switching off emptied the fill.
  ASSERT_FLOAT_EQ(fill.fill_amount(), 1.f);
  h.tap("AC");  // on
  h.advance(0.5);
  EXPECT_TRUE(air->get<engine::Animation>().is_playing());
  EXPECT_TRUE(air->get<engine::AudioSource>().is_playing());
  h.tap("AC");  // off
  h.frame();
  EXPECT_FALSE(air->get<engine::Animation>().is_playing());
  EXPECT_FALSE(air->get<engine::AudioSource>().is_playing());
  EXPECT_FLOAT_EQ(fill.fill_amount(), 0.f);
  h.tap("AC");  // on again: it plays and sounds, the fill stays empty
  h.advance(0.3);
  EXPECT_TRUE(air->get<engine::Animation>().is_playing());
  EXPECT_TRUE(air->get<engine::AudioSource>().is_playing());
  EXPECT_FLOAT_EQ(fill.fill_amount(), 0.f);
  // Without its airflow it still shows that it runs: the louvre swings, and rests once switched off.
  const auto flap_angle = [&] { return air->transform().child(0)->transform().local_euler_angles().z; };
  const float a0 = flap_angle();
  h.advance(0.4);
  EXPECT_GT(std::abs(flap_angle() - a0), 5.f);
  h.tap("AC");
  h.frame();
  // Sampled one frame after the switch-off, so the half second that follows must leave the angle
  // unchanged.
  const float rest = flap_angle();
  h.advance(0.5);
  EXPECT_FLOAT_EQ(flap_angle(), rest);
  EXPECT_FLOAT_EQ(fill.fill_amount(), 0.f);
}

TEST_F(Room, EveryTapOnTheFirstFrameReportsPandaFrame) {
  enter("MailOffice");
  h.advance(1);
  const float before = engine::Settings::get_float("panda_frame", 0);
  std::set<std::string> pictures;
  game::MailOffice& office = h.find("RoomController")->get<game::MailOffice>();
  for (int i = 0; i < 8; ++i) {
    // The operation is called by name instead of through a tap, so the selected object is set by
    // hand before each call.
    engine::ui::EventSystem::set_selected(h.find("ChangeFrame1"));
    office.type()->operation("ChangeFrame1")->call(office, {});
    h.frame();
    pictures.insert(sprite_of("ChangeFrame1"));
  }
  // Eight calls at 50 each make 400, whether or not a call brought a new picture; the set drops
  // duplicates and needs just two different ones.
  EXPECT_FLOAT_EQ(engine::Settings::get_float("panda_frame", 0) - before, 400.f);  // repeats count too
  EXPECT_GE(pictures.size(), 2u);
  // Baseline for the other frame, whose operation must leave this counter as it is.
  const float third = engine::Settings::get_float("panda_frame", 0);
  engine::ui::EventSystem::set_selected(h.find("ChangeFrame3"));
  office.type()->operation("ChangeFrame3")->call(office, {});
  EXPECT_FLOAT_EQ(engine::Settings::get_float("panda_frame", 0), third);
}

TEST_F(Room, TheLibraryPlaysItsOwnMusicAtLoadAndSwitchesOnEveryCrossingOfTheMiddle) {
  enter("Library");
  auto& lib = h.find("LibraryMusic")->get<engine::AudioSource>();
  auto& disco = h.find("DiscoMusic")->get<engine::AudioSource>();
  EXPECT_TRUE(lib.is_playing());  // the room opens at its library end
  EXPECT_FALSE(disco.is_playing());
  auto& scroll = h.find("RoomScroll")->get<engine::ui::ScrollRect>();
  // Crosses the middle four times: 0.6 to 0.4, 0.45 to 0.7, 0.7 to 0.3 and 0.3 to 0.5. The last
  // stop pins the boundary, as exactly 0.5 belongs to the library half.
  const float path[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.45f, 0.7f, 0.3f, 0.5f};
  for (float x : path) {
    SCOPED_TRACE(x);
    scroll.set_horizontal_normalized_position(x);
    h.frames(2);
    EXPECT_EQ(lib.is_playing(), x >= 0.5f);
    EXPECT_EQ(disco.is_playing(), x < 0.5f);
  }
  // Scrolling within the library half does not restart its music.
  game::Library& library = h.find("RoomController")->get<game::Library>();
  h.advance(1);
  // The path ended at 0.5 with the library music on, so 0.9 stays in the same half.
  library.ValueChanged({0.9f, 0.f});
  EXPECT_TRUE(lib.is_playing());
}

}  // namespace
