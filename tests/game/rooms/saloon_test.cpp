/*
 * Plays the real saloon one prop at a time and checks what a press leaves behind: positions,
 * sprites, sounds, particles, stored settings and log lines. The fixture loads the splash scene
 * and then the saloon, so each test starts from a freshly entered room. Props are driven either by
 * h.tap, which goes by object name, or by press() and apply(), which look up one of the room
 * controller's operations by name and call it directly. The tests move time with h.frame, h.frames
 * and h.advance, and check timed effects slightly past the moment they are due.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/ads/ads_sequence.h"
#include "game/props/PictureFrame.h"
#include "game/props/TapeRecorder.h"
#include "game/props/TeaMachine.h"
#include "game/rooms/Saloon.h"

namespace {

using engine::SceneObject;

// The real saloon, entered after the first scene made the persistent objects.
class SaloonRoom : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  // A fatal failure here makes the test body be skipped, so no test runs in the wrong scene.
  void SetUp() override {
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene("Saloon");
    h.frames(2);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
  }
  game::TapeRecorder& tape() { return h.find("tap")->get<game::TapeRecorder>(); }
  game::TeaMachine& tea() { return h.find("Coffee")->get<game::TeaMachine>(); }
  game::Saloon& saloon() { return h.find("RoomController")->get<game::Saloon>(); }
  // A press on a prop: it becomes the pressed object and its operation runs.
  void press(const char* prop, const char* op) {
    SceneObject* o = h.find(prop);
    // A missing prop ends only this helper; the calling test carries on after recording the
    // failure.
    ASSERT_NE(o, nullptr) << prop;
    // The call below carries no argument, so the selection is what says which object was pressed.
    engine::ui::EventSystem::set_selected(o);
    saloon().type()->operation(op)->call(saloon(), {});
  }
  // The door apply operation `op` run on `o`, as a scene's message would call it.
  void apply(const char* op, SceneObject* o) {
    // Here the object travels as the argument and the selection is left alone, unlike in press().
    saloon().type()->operation(op)->call(saloon(), engine::Value(engine::Ref<SceneObject>(o)));
  }
  std::string sprite_of(const char* name) { return h.find(name)->get<engine::ui::Image>().sprite.path(); }
};

TEST_F(SaloonRoom, AnApplyOperationShiftsAnOpenDoorAgainAndOnlyRedressesAClosedOne) {
  SceneObject* door = h.find("Door1");
  const float x0 = door->transform().position().x;
  // Two applies in a row must end 2 units from the start: the second shifts the door again
  // although it is open already.
  apply("Door1n", door);
  apply("Door1n", door);
  EXPECT_NEAR(door->transform().position().x, x0 + 2.f, 1e-3f);
  press("Door1", "Door1");  // closes
  const float closed_x = door->transform().position().x;
  apply("Door1n", door);
  EXPECT_NEAR(door->transform().position().x, closed_x, 1e-4f);
  EXPECT_EQ(sprite_of("Door1"), "art/rooms/saloon/door_closed.svg");
  // Passes when the key is missing as well as when it holds something other than 1.
  EXPECT_FALSE(engine::Settings::has_key("door1") && engine::Settings::get_int("door1") == 1);
}

TEST_F(SaloonRoom, TheTapeRecorderSendsFiveRisingNotesAndThenOnlyFlipsItsSwitch) {
  h.tap("tap");
  std::vector<engine::Ref<SceneObject>> notes;
  bool rising = true;
  float last_y = 0;
  for (int f = 0; f < 200; ++f) {
    h.frame();
    engine::Ref<SceneObject> note = tape().temp;
    // Between notes temp is empty; those frames are skipped.
    if (!note) continue;
    const float y = note->transform().position().y;
    // A new note is only recorded on its first frame, because it may start below the last one.
    // With heights 1.0, 1.2, then a new note at 0.5 and 0.6, the 0.5 is not compared with 1.2, but
    // 0.6 is compared with 0.5.
    if (notes.empty() || notes.back() != note) {
      notes.push_back(note);
    } else if (y <= last_y) {
      rising = false;  // the newest note must float up every frame
    }
    last_y = y;
  }
  EXPECT_EQ(notes.size(), 5u);
  EXPECT_TRUE(rising);
  EXPECT_TRUE(tape().radio);
  EXPECT_FALSE(tape().temp);
  h.tap("tap");  // the run is over: this press only switches it off
  h.frames(20);
  EXPECT_FALSE(tape().radio);
  EXPECT_FALSE(tape().temp);
}

TEST_F(SaloonRoom, TheSecondSinkStopsItsWaterAfterASecondAndTheNextPressStopsOnlyTheSound) {
  SceneObject* water = h.find("sink2")->transform().child(0);
  auto& particles = water->get<engine::ParticleSystem>();
  auto& sound = water->get<engine::AudioSource>();
  press("sink2", "sink2");
  h.advance(0.5);
  EXPECT_TRUE(particles.is_emitting());
  EXPECT_TRUE(sound.is_playing());
  // Now 1.1 s after the press: the timer has ended the water, but the sound plays on until the
  // next press.
  h.advance(0.6);
  EXPECT_FALSE(particles.is_emitting());
  EXPECT_TRUE(sound.is_playing());
  press("sink2", "sink2");
  h.frame();
  EXPECT_FALSE(sound.is_playing());
  // The press that silenced the sound did not restart the water, so it takes this third one.
  press("sink2", "sink2");
  h.frame();
  EXPECT_TRUE(particles.is_emitting());

  SceneObject* sink1 = h.find("sink");
  ASSERT_NE(sink1, nullptr);
  SceneObject* water1 = sink1->transform().child(0);
  press("sink", "sink");
  h.advance(3);
  EXPECT_TRUE(water1->get<engine::ParticleSystem>().is_emitting());  // the first sink has no timer
}

TEST_F(SaloonRoom, TwoTeaPressesWithinThreeSecondsEachFillTheCupThreeSecondsLater) {
  SceneObject* tea = h.find("Coffee")->get<game::TeaMachine>().stream.get();
  ASSERT_NE(tea, nullptr);
  press("Coffee", "Coffee");
  h.advance(2);
  press("Coffee", "Coffee");
  EXPECT_TRUE(tea->active_self());
  EXPECT_EQ(sprite_of("Cup"), "art/props/cup_empty.svg");
  // At 3.05 s the first press's timer ends the stream, although the second press was only 1.05 s
  // ago: a new press does not put off the earlier timer.
  h.advance(1.05);  // three seconds after the first press
  EXPECT_FALSE(tea->active_self());
  EXPECT_EQ(sprite_of("Cup"), "art/props/cup_full.svg");
  h.advance(2);  // three seconds after the second
  EXPECT_FALSE(tea->active_self());
}

TEST_F(SaloonRoom, LightsPhonePlantFrameAndGuardedFailures) {
  SceneObject* lit = h.find("Light")->transform().child(0);
  press("Light", "Light");
  EXPECT_FALSE(lit->active_self());  // the first press switches the room light off
  press("Light", "Light");
  EXPECT_TRUE(lit->active_self());

  auto& receiver = h.find("Phone")->transform().child(0)->get<engine::Animation>();
  press("Phone", "Phone");
  h.advance(1);
  press("Phone", "Phone");
  h.advance(1.05);
  EXPECT_FALSE(receiver.is_playing());  // stopped 2 s after the first press

  // With no pictures to choose from the operation fails; the failure must reach the report hook
  // once and leave the old sprite in place.
  h.find("ChangeFrame1")->get<game::PictureFrame>().pictures.clear();
  const std::string before = sprite_of("ChangeFrame1");
  std::vector<std::pair<std::string, std::string>> reports;
  engine::set_exception_report_hook([&](const std::string& m, const std::string& p) { reports.emplace_back(m, p); });
  press("ChangeFrame1", "ChangeFrame1");
  EXPECT_EQ(sprite_of("ChangeFrame1"), before);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].second, "UnlockThisRoom");
  saloon().plants.clear();
  press("Plant", "Plant");
  EXPECT_TRUE(h.find("Plant")->get<engine::Animation>().is_playing());  // played before the failing pick
  // The hook holds the local reports vector by reference, so it is removed before that vector goes
  // away. It stays on through the plant press, which fails too.
  engine::clear_exception_report_hook();
}

TEST_F(SaloonRoom, TheBannerIsAskedForEveryTenthOfASecondAndBackStepsTheCounter) {
  h.log().clear();
  h.advance(1.0);
  // Either message counts as one ask. One second at a tenth each gives 10, with one to spare on
  // both sides for frame timing.
  const int asks = h.log().count(engine::log::Level::debug, "attempting to call the base function") +
                   h.log().count(engine::log::Level::info, "banner view is null ");
  EXPECT_GE(asks, 9);
  EXPECT_LE(asks, 11);
  const int before = h.find("ad_sequence")->get<game::ads_sequence>().ads_counter;
  h.tap("Back");
  h.frame();
  EXPECT_EQ(engine::SceneManager::active_scene_name(), "Selection");
  EXPECT_EQ(h.find("ad_sequence")->get<game::ads_sequence>().ads_counter, before + 1);
}

}  // namespace
