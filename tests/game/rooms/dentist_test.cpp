#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/rooms/Dentist.h"
#include "game/interaction/PressSound.h"

namespace {

using engine::SceneObject;

// The real surgery, entered after the first scene made the persistent objects; props are pressed
// by tapping them on screen.
class DentistRoom : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void SetUp() override {
    engine::Random::seed(5);  // where the hidden stars appear
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene("Dentist");
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "Dentist");
    h.advance(1.0);
    h.find("flying_star")->set_active(false);  // it crosses the room now and then, over any prop
  }
  game::Dentist& dentist() { return h.find("RoomController")->get<game::Dentist>(); }
  std::string sprite_of(const char* name) { return h.find(name)->get<engine::ui::Image>().sprite.path(); }
  // Brings `name` on screen, then taps it.
  void tap_prop(const char* name) {
    ASSERT_TRUE(h.swipe_into_view(name)) << name;
    h.tap(name);
    h.advance(0.3);  // a child's pace: a second tap elsewhere within a few frames may be lost
  }
  glm::vec3 pos(const char* name) { return h.find(name)->transform().position(); }
  glm::vec3 scale(const char* name) { return h.find(name)->transform().local_scale(); }
};

TEST_F(DentistRoom, TheBathroomDoorJumpsToItsTwoPosesAndStoresNothing) {
  // Placed open, on its open pose.
  EXPECT_NEAR(pos("BathDoor23").x, 4.f, 1e-3f);
  EXPECT_NEAR(pos("BathDoor23").y, 1.7f, 1e-3f);
  h.log().clear();
  tap_prop("BathDoor23");
  EXPECT_EQ(h.log().count(engine::log::Level::info, "chk1"), 1);
  EXPECT_NEAR(pos("BathDoor23").x, 7.35f, 1e-3f);
  EXPECT_NEAR(pos("BathDoor23").y, 1.7f, 1e-3f);
  EXPECT_NEAR(pos("BathDoor23").z, 0.f, 1e-4f);
  EXPECT_EQ(scale("BathDoor23"), glm::vec3(1, 1, 0));
  EXPECT_EQ(sprite_of("BathDoor23"), "art/rooms/dentist/dentist_bath_door_closed.svg");
  tap_prop("BathDoor23");  // the closed door covers the doorway: the same spot opens it again
  EXPECT_EQ(h.log().count(engine::log::Level::info, "chk2"), 1);
  EXPECT_NEAR(pos("BathDoor23").x, 4.f, 1e-3f);
  EXPECT_EQ(scale("BathDoor23"), glm::vec3(0.5f, 1, 0));
  EXPECT_EQ(sprite_of("BathDoor23"), "art/rooms/dentist/dentist_bath_door_open.svg");
  for (const char* key : {"BathDoor23n", "BathDoor90n", "bathdoor23"}) EXPECT_FALSE(engine::Settings::has_key(key)) << key;

  // Its apply operation shifts an open door by its own offsets instead.
  dentist().type()->operation("BathDoor23n")->call(dentist(), engine::Value(engine::Ref<SceneObject>(h.find("BathDoor23"))));
  EXPECT_NEAR(pos("BathDoor23").x, 4.f - 1.2f, 1e-3f);
  EXPECT_NEAR(scale("BathDoor23").x, 0.5f - 1.4f, 1e-4f);
  tap_prop("BathDoor23");  // and the toggle puts it back on a fixed pose
  EXPECT_NEAR(pos("BathDoor23").x, 7.35f, 1e-3f);
  tap_prop("BathDoor23");

  // Scrolled away, the poses stay in the doorway: they move with the room.
  const float room_x = h.find("Room")->transform().position().x;
  h.drag(glm::vec2(1500, 60), glm::vec2(900, 60), 0.6);
  h.advance(1.5);
  const float shift = h.find("Room")->transform().position().x - room_x;
  ASSERT_LT(shift, -1.f);
  game::Dentist& d = dentist();
  engine::ui::EventSystem::set_selected(h.find("BathDoor23"));
  d.BathDoor23();
  EXPECT_NEAR(pos("BathDoor23").x, 7.35f + shift, 1e-3f);
}

TEST_F(DentistRoom, CurtainsNarrowOnTheFirstPressAndWidenOnTheSecond) {
  struct Case {
    const char* button;
    const char* cloth;
    double seconds;
  };
  for (const Case& c : {Case{"Curtain", "CurtainCloth", 1.0}, Case{"Curtain2", "CurtainCloth2", 0.5}}) {
    SCOPED_TRACE(c.button);
    tap_prop(c.button);  // 0.3 s later the cloth is still on its way
    const float on_the_way = scale(c.cloth).x;
    EXPECT_GT(on_the_way, 0.3f);
    EXPECT_LT(on_the_way, 0.95f);
    h.advance(c.seconds);
    EXPECT_NEAR(scale(c.cloth).x, 0.25f, 1e-4f);
    EXPECT_NEAR(scale(c.cloth).y, 1.f, 1e-4f);
    tap_prop(c.button);  // the press area keeps its width while the cloth is narrow
    h.advance(c.seconds + 0.1);
    EXPECT_NEAR(scale(c.cloth).x, 1.f, 1e-4f);
  }
}

TEST_F(DentistRoom, AirConditionerAndPhoneReportTheirAchievements) {
  const float ac0 = engine::Settings::get_float("AC_task", 0);
  SceneObject* airflow = h.find("AC")->transform().child(0);
  tap_prop("AC");
  EXPECT_TRUE(airflow->get<engine::Animation>().is_playing());
  EXPECT_TRUE(airflow->get<engine::AudioSource>().is_playing());
  h.advance(0.5);
  tap_prop("AC");
  EXPECT_FALSE(airflow->get<engine::Animation>().is_playing());
  EXPECT_FALSE(airflow->get<engine::AudioSource>().is_playing());
  EXPECT_FLOAT_EQ(engine::Settings::get_float("AC_task", 0) - ac0, 100.f);  // off counts as well as on

  const float phone0 = engine::Settings::get_float("phone", 0);
  auto& receiver = h.find("Phone")->transform().child(0)->get<engine::Animation>();
  tap_prop("Phone");
  EXPECT_FLOAT_EQ(engine::Settings::get_float("phone", 0) - phone0, 50.f);
  EXPECT_TRUE(receiver.is_playing());
  h.advance(2.1);
  EXPECT_FALSE(receiver.is_playing());
}

TEST_F(DentistRoom, LampFrameAndSink) {
  SceneObject* lit = h.find("StandLamp")->transform().child(0);
  tap_prop("StandLamp");
  EXPECT_TRUE(lit->active_self());  // lamps are off as placed
  EXPECT_TRUE(h.find("StandLamp")->get<engine::Animation>().is_playing());
  tap_prop("StandLamp");
  EXPECT_FALSE(lit->active_self());

  tap_prop("ChangeFrame2");
  EXPECT_NE(sprite_of("ChangeFrame2").find("dentist_poster"), std::string::npos);

  SceneObject* sink = h.find("sink");
  auto& water = sink->transform().child(0)->get<engine::ParticleSystem>();
  tap_prop("sink");
  EXPECT_TRUE(water.is_emitting());
  EXPECT_TRUE(sink->transform().child(1)->get<engine::Animation>().is_playing());
  h.advance(1.1);
  EXPECT_FALSE(water.is_emitting());  // the timer stopped the water
  tap_prop("sink");                   // the stop branch
  tap_prop("sink");
  EXPECT_TRUE(water.is_emitting());
}

TEST_F(DentistRoom, NothingReportsProgressWhileNobodyPlays) {
  h.advance(5.0);
  for (const char* key : {"AC_task", "phone", "tea", "clock", "clean", "panda_frame", "music_title", "Play_Music"})
    EXPECT_FALSE(engine::Settings::has_key(key)) << key;
}

}  // namespace
