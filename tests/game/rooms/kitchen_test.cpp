#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/panel/characterbg_script.h"
#include "game/panel/hearts.h"
#include "game/props/TapeRecorder.h"
#include "game/props/TeaMachine.h"
#include "game/rooms/Kitchen.h"
#include "game/rooms/ovenCollider.h"

namespace {

using engine::SceneObject;

// The real kitchen, entered after the first scene made the persistent objects; props are pressed
// by tapping them on screen and food is carried with the pointer.
class KitchenRoom : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void SetUp() override {
    engine::Random::seed(5);  // where the hidden stars appear
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene("Kitchen");
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "Kitchen");
    h.advance(1.5);  // food and pans have settled on the counter and the rails
    h.find("flying_star")->set_active(false);  // it crosses the room now and then, over any prop
  }
  game::TapeRecorder& tape() { return h.find("tap")->get<game::TapeRecorder>(); }
  game::TeaMachine& tea() { return h.find("Coffee")->get<game::TeaMachine>(); }
  game::Kitchen& kitchen() { return h.find("RoomController")->get<game::Kitchen>(); }
  game::ovenCollider& zone() { return h.find("ovenCollider")->get<game::ovenCollider>(); }
  std::string sprite_of(const char* name) { return h.find(name)->get<engine::ui::Image>().sprite.path(); }
  glm::vec2 screen(const char* name) {
    auto p = engine::ui::screen_point_of(*h.find(name));
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(glm::vec2(0));
  }
  void show(const char* name) { EXPECT_TRUE(h.swipe_into_view(name)) << name; }
  void tap_prop(const char* name) {
    show(name);
    h.tap(name);
    h.advance(0.3);  // a child's pace: a second tap elsewhere within a few frames may be lost
  }
  // The door apply operation `op` run on `o`, as a scene's message would call it.
  void apply(const char* op, SceneObject* o) {
    kitchen().type()->operation(op)->call(kitchen(), engine::Value(engine::Ref<SceneObject>(o)));
  }
  glm::vec3 pos(const char* name) { return h.find(name)->transform().position(); }
  glm::vec3 scale(const char* name) { return h.find(name)->transform().local_scale(); }
  bool baking() { return kitchen().ovenParticles->active_self(); }
};

TEST_F(KitchenRoom, ApplyOperationsUseTheirOwnPairsAndTheSmallOvensOnlyRedressesWhenClosed) {
  SceneObject* door1 = h.find("Door1");
  const glm::vec3 p0 = door1->transform().position(), s0 = door1->transform().local_scale();
  apply("Door1n", door1);  // door 1's apply operation opens by its own, larger pair
  EXPECT_NEAR(door1->transform().position().x - p0.x, -1.7f, 1e-3f);
  EXPECT_NEAR(door1->transform().position().y - p0.y, -0.4f, 1e-3f);
  EXPECT_NEAR(door1->transform().local_scale().x - s0.x, -0.6f, 1e-4f);
  EXPECT_NEAR(door1->transform().local_scale().y - s0.y, 0.4f, 1e-4f);
  EXPECT_FALSE(engine::Settings::has_key("door1"));

  tap_prop("SmallOven");  // closes
  SceneObject* oven = h.find("SmallOven");
  const glm::vec3 closed_p = oven->transform().position(), closed_s = oven->transform().local_scale();
  oven->get<engine::ui::Image>().sprite = engine::Sprite();
  apply("SmallOvenNew", oven);
  EXPECT_EQ(oven->transform().position(), closed_p);
  EXPECT_EQ(oven->transform().local_scale(), closed_s);
  EXPECT_EQ(sprite_of("SmallOven"), "art/props/kitchen_small_oven_closed.svg");
  EXPECT_TRUE(h.find("SmallOvenShelf")->get<engine::BoxCollider2D>().is_trigger());
  EXPECT_EQ(engine::Settings::get_int("SmallOven", -1), 0);
}

TEST_F(KitchenRoom, TheBigOvenBakesOnlyWhatWasPutInWhileItWasOpen) {
  ASSERT_EQ(game::Kitchen::instance().get(), &kitchen());
  ASSERT_EQ(game::ovenCollider::Instance->get(), &zone());
  const int ui = *engine::Project::layer("UI"), ignore = *engine::Project::layer("Ignore Raycast");
  SceneObject* door = h.find("Oven");
  const float closed_y = door->transform().position().y;

  // Food carried in while the oven is closed is not counted. The room rests at its right end, where
  // the oven and the table with the cake and the cookies are.
  for (int i = 0; i < 3; ++i) h.drag(glm::vec2(1500, 900), glm::vec2(300, 900), 0.25);
  h.advance(2.0);
  h.drag(screen("Cookies"), screen("ovenCollider"), 0.8);
  h.advance(1.0);
  EXPECT_EQ(zone().itemCounter, 0);
  EXPECT_FALSE(baking());

  tap_prop("Oven");  // opens
  EXPECT_TRUE(kitchen().ovenopen);
  EXPECT_NEAR(door->transform().position().y, closed_y - 1.5f, 1e-3f);
  EXPECT_EQ(sprite_of("Oven"), "art/props/kitchen_oven_door_open.svg");
  EXPECT_FALSE(door->get<engine::BoxCollider2D>().enabled());
  EXPECT_EQ(door->layer(), ignore);
  EXPECT_EQ(h.find("ovenCollider")->layer(), ignore);
  EXPECT_FALSE(h.find("ovenCollider")->get<engine::BoxCollider2D>().is_trigger());
  h.advance(0.5);
  const int counted = zone().itemCounter;  // whatever the open zone took in by itself

  tap_prop("Oven");  // closes with nothing new inside
  EXPECT_FALSE(kitchen().ovenopen);
  EXPECT_NEAR(door->transform().position().y, closed_y, 1e-3f);
  EXPECT_EQ(h.find("ovenCollider")->layer(), ui);
  EXPECT_EQ(door->layer(), ignore);  // closing leaves the door out of ray casts
  EXPECT_EQ(baking(), counted != 0);

  // Empty oven: nothing bakes.
  zone().itemCounter = 0;
  tap_prop("Oven");
  tap_prop("Oven");
  EXPECT_FALSE(baking());

  // Food carried in through the open door is counted and bakes once the door shuts.
  tap_prop("Oven");
  h.drag(screen("Cake"), screen("ovenCollider"), 0.8);
  h.advance(1.0);
  EXPECT_GE(zone().itemCounter, 1);
  EXPECT_EQ(h.find("Cake")->parent(), h.find("OvenInside"));  // kept inside, behind the door
  tap_prop("Oven");
  EXPECT_TRUE(baking());
  tap_prop("Oven");  // opening always stops the baking
  EXPECT_FALSE(baking());

  // A count driven below zero is not zero either.
  zone().itemCounter = -1;
  tap_prop("Oven");
  EXPECT_TRUE(baking());
}

TEST_F(KitchenRoom, TheTapeRecorderTeaAndSink) {
  tap_prop("tap");
  std::vector<engine::Ref<SceneObject>> notes;
  for (int f = 0; f < 200; ++f) {
    h.frame();
    engine::Ref<SceneObject> note = tape().temp;
    if (note && (notes.empty() || notes.back() != note)) notes.push_back(note);
  }
  EXPECT_EQ(notes.size(), 5u);
  EXPECT_TRUE(tape().radio);

  tap_prop("Coffee");
  EXPECT_TRUE(tea().stream->active_self());
  EXPECT_EQ(sprite_of("Cup"), "art/props/cup_empty.svg");
  h.advance(3.1);
  EXPECT_FALSE(tea().stream->active_self());
  EXPECT_EQ(sprite_of("Cup"), "art/props/cup_full.svg");

  SceneObject* sink = h.find("sink");
  tap_prop("sink");
  EXPECT_TRUE(sink->transform().child(0)->get<engine::ParticleSystem>().is_emitting());
  EXPECT_TRUE(sink->transform().child(1)->get<engine::Animation>().is_playing());
  h.advance(1.1);
  EXPECT_FALSE(sink->transform().child(0)->get<engine::ParticleSystem>().is_emitting());
}

TEST_F(KitchenRoom, NothingReportsProgressWhileNobodyPlays) {
  h.advance(5.0);
  for (const char* key : {"AC_task", "phone", "tea", "clock", "clean", "panda_frame", "music_title", "Play_Music"})
    EXPECT_FALSE(engine::Settings::has_key(key)) << key;
}

// A character carried out of the panel and let go anywhere over the chair's seat sits on it.
TEST_F(KitchenRoom, ACharacterLetGoOverTheChairSeatSits) {
  struct Case {
    const char* where;
    // Where the finger holding the character by its middle lets go, in the chair's own units from
    // its centre: with the finger at y 70 the character's hips are over the cushion.
    glm::vec2 local;
  };
  const Case cases[] = {
      {"centre", {0.f, 70.f}}, {"a little high", {0.f, 110.f}}, {"a little low", {0.f, 30.f}},
      {"near the left side", {-70.f, 70.f}}, {"near the right side", {70.f, 70.f}},
  };
  // One character out of the panel onto the floor beside the chair, then carried onto each point.
  show("KitchenChair");
  h.tap("CharacterToggle");
  h.advance(1.6);
  h.tap("KidButton");
  h.advance(0.8);
  game::hearts* panel = game::hearts::Instance();
  ASSERT_NE(panel, nullptr);
  SceneObject* kid = nullptr;
  for (SceneObject* o : SceneObject::find_objects_with_tag("character")) {
    const auto p = engine::ui::screen_point_of(*o);
    if (panel->in_a_list(*o) && o->get_component<game::characterbg_script>() && p && p->x > 60.f && p->x < 1860.f && p->y > 60.f && p->y < 1020.f) {
      kid = o;
      break;
    }
  }
  ASSERT_NE(kid, nullptr) << "no character in the open list";
  const glm::vec2 from = *engine::ui::screen_point_of(*kid);
  h.drag(from, glm::vec2(from.x, 900.f), 0.5);
  h.frames(3);
  h.tap("CharacterToggle");
  h.advance(2.0);
  EXPECT_EQ(kid->get_component<game::characterbg_script>(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    show("KitchenChair");
    const auto to_screen = engine::ui::local_to_screen(*h.find("KitchenChair"));
    ASSERT_TRUE(to_screen.has_value());
    const glm::vec3 s = *to_screen * glm::vec3(c.local, 1.f);
    const glm::vec2 to(s.x, s.y);
    // Off the chair first, standing on the floor, so that each landing starts afresh.
    h.drag(*engine::ui::screen_point_of(*kid), glm::vec2(to.x + 500.f, 500.f), 0.5);
    h.advance(2.0);
    ASSERT_FALSE(kid->transform().child(1)->active_self());
    h.drag(*engine::ui::screen_point_of(*kid), to, 0.6);
    h.advance(2.0);
    EXPECT_TRUE(kid->transform().child(1)->active_self()) << "'" << kid->name() << "' let go at " << to.x << ", " << to.y << " did not sit";
  }
}

}  // namespace
