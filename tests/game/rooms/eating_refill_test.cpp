// The eating scene never runs out, played through the input queue: food fed to a character comes
// back to its spot with its cue after the refill delay (and not before, nor while still held), an
// emptied cup fills again, a long seeded play always finds food at every spot or on its way back,
// and the empty cup's template picture is never drawn.

#include <gtest/gtest.h>

#include <random>

#include "GameHarness.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/rooms/Eating.h"
#include "game/rooms/FoodRefill.h"

namespace {

using engine::SceneObject;
using testing_support::GameHarness;

constexpr const char* foods[] = {"Grapes", "Cookies", "Carrots"};
constexpr const char* full_cup = "art/props/cup_full.svg";
constexpr const char* empty_cup = "art/props/cup_empty.svg";

void enter_eating(GameHarness& h) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(4);
  h.frames(3);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), "Eating");
  h.advance(1.5);  // foods and characters rest on the floor
}

glm::vec2 screen_of(const SceneObject& o) {
  return glm::vec2(engine::ui::Camera::main()->world_to_screen(o.transform().position()));
}
glm::vec2 mouth_of(GameHarness& h, const char* character) { return screen_of(*h.find(character)->transform().child(3)); }
game::FoodRefill& refill(GameHarness& h) { return h.find("RoomController")->get<game::FoodRefill>(); }
const engine::AudioSource& refill_sound(GameHarness& h) { return h.find("RefillSound")->get<engine::AudioSource>(); }
int back_lines(GameHarness& h, const SceneObject& food) {
  return h.log().count(engine::log::Level::info, "FoodRefill: '" + food.name() + "' is back on its spot");
}
bool whole(const SceneObject& food) {
  if (!food.active_self()) return false;
  for (int i = 0; i < food.transform().child_count(); ++i)
    if (!food.transform().child(i)->active_self()) return false;
  return true;
}

class EatingRefill : public ::testing::Test {
 protected:
  GameHarness h;
  void SetUp() override { enter_eating(h); }
  // Frames until `food` is eaten away (hidden); false after `limit` seconds.
  bool until_eaten(SceneObject& food, double limit = 3) {
    for (double t = 0; t < limit && food.active_self(); t += GameHarness::frame_seconds) h.frame();
    return !food.active_self();
  }
};

TEST_F(EatingRefill, EatenFoodComesBackToItsSpotWithItsCueAfterTheDelayAndNotBefore) {
  const double delay = refill(h).refill_seconds;
  ASSERT_GE(delay, 2.0);
  for (const char* name : foods) {
    SCOPED_TRACE(name);
    SceneObject* food = h.find(name);
    ASSERT_NE(food, nullptr);
    const glm::vec3 spot = food->transform().position();
    const glm::vec3 size = food->transform().local_scale();
    h.drag(screen_of(*food), mouth_of(h, "Leo"), 0.4);
    ASSERT_TRUE(until_eaten(*food));
    h.log().clear();
    // Not before the delay: hidden, silent, no line.
    h.advance(delay - 0.25);
    EXPECT_FALSE(food->active_self());
    EXPECT_EQ(back_lines(h, *food), 0);
    EXPECT_FALSE(refill_sound(h).is_playing());
    EXPECT_GT(refill(h).waiting_seconds(*food), 0.0);
    h.advance(0.4);
    EXPECT_TRUE(whole(*food));
    EXPECT_EQ(back_lines(h, *food), 1);
    EXPECT_TRUE(refill_sound(h).is_playing());
    EXPECT_TRUE(engine::tween::is_tweening(*food));  // it pops up
    EXPECT_LT(food->transform().local_scale().x, size.x * 1.2f);
    h.advance(1.5);
    EXPECT_FALSE(engine::tween::is_tweening(*food));
    EXPECT_EQ(food->transform().local_scale(), size);
    EXPECT_NEAR(food->transform().position().x, spot.x, 0.05f);
    EXPECT_NEAR(food->transform().position().y, spot.y, 0.05f);
    EXPECT_LT(refill(h).waiting_seconds(*food), 0.0);
    // And it is food like before: eaten again, back again.
    h.drag(screen_of(*food), mouth_of(h, "Mia"), 0.4);
    ASSERT_TRUE(until_eaten(*food));
    h.advance(delay + 0.2);
    EXPECT_TRUE(whole(*food));
    EXPECT_EQ(back_lines(h, *food), 2);
  }
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
  EXPECT_EQ(h.log().count(engine::log::Level::warning), 0);
}

TEST_F(EatingRefill, FoodHeldAtTheMouthUntilGoneComesBackOnlyOnceLetGo) {
  SceneObject* grapes = h.find("Grapes");
  const glm::vec3 spot = grapes->transform().position();
  h.press(screen_of(*grapes));
  h.move(mouth_of(h, "Mia"));
  ASSERT_TRUE(until_eaten(*grapes));
  for (int i = 0; i < 60 * (refill(h).refill_seconds + 2); ++i) h.move(mouth_of(h, "Mia") + glm::vec2(i % 2, 0));
  EXPECT_FALSE(grapes->active_self()) << "came back under the finger";
  h.release(mouth_of(h, "Mia"));
  h.frames(2);
  EXPECT_TRUE(whole(*grapes));
  h.advance(1.5);
  EXPECT_NEAR(grapes->transform().position().x, spot.x, 0.05f);
  EXPECT_NEAR(grapes->transform().position().y, spot.y, 0.05f);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(EatingRefill, AnEmptiedCupFillsAgainWhereItStandsAndCanBeDrunkAgain) {
  SceneObject* cup = h.find("cup");
  auto& image = cup->get<engine::ui::Image>();
  const double delay = refill(h).refill_seconds;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // Drunk at a mouth, then put down on the tray.
    h.press(screen_of(*cup));
    h.move(mouth_of(h, round == 1 ? "Mia" : "Leo"));
    h.frames(4);
    EXPECT_EQ(image.sprite.path(), empty_cup);
    h.move(glm::vec2(1060, 800));
    h.release(glm::vec2(1060, 800));
    h.advance(1.0);
    const glm::vec3 put = cup->transform().position();
    h.log().clear();
    h.advance(delay - 1.0 - 0.3);
    EXPECT_EQ(image.sprite.path(), empty_cup) << "filled before the delay";
    h.advance(0.5);
    EXPECT_EQ(image.sprite.path(), full_cup);
    EXPECT_EQ(h.log().count(engine::log::Level::info, "FoodRefill: the cup is full again"), 1);
    EXPECT_TRUE(cup->get<engine::AudioSource>().is_playing());  // its pouring sound
    EXPECT_TRUE(engine::tween::is_tweening(*cup));             // and a bounce
    h.advance(1.0);
    EXPECT_NEAR(cup->transform().position().x, put.x, 0.05f);  // filled where it stands
    EXPECT_EQ(cup->transform().local_scale(), glm::vec3(1.f));
  }
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

// The empty cup's look is held by the scene object "EmptyCup"; its picture must not show.
TEST(EatingTemplate, TheEmptyCupTemplateIsNeverDrawn) {
  testing_support::HarnessOptions drawn;
  drawn.render = true;
  GameHarness h(drawn);
  enter_eating(h);
  SceneObject* tmpl = h.find("EmptyCup");
  ASSERT_NE(tmpl, nullptr);
  // The mouths still read the empty look from it.
  for (auto* eating : SceneObject::find_objects_of_type<game::Eating>()) EXPECT_EQ(eating->empytCup.path(), empty_cup);
  const glm::ivec2 c(screen_of(*tmpl));
  const auto region = [&] {
    std::vector<engine::Rgb8> px;
    const engine::Image frame = h.capture();
    for (int dy = -30; dy <= 30; dy += 5)
      for (int dx = -30; dx <= 30; dx += 5) px.push_back(GameHarness::pixel(frame, c.x + dx, c.y + dy));
    return px;
  };
  h.frame();
  const auto shown_now = region();
  // Were its picture drawn, turning it on would change nothing there.
  tmpl->get<engine::ui::Image>().set_enabled(true);
  h.frame();
  EXPECT_NE(region(), shown_now) << "the \"EmptyCup\" picture is drawn at " << c.x << ", " << c.y;
}

// Ten minutes of a seeded child who mostly feeds: foods and the cup to either mouth, with drags
// and taps anywhere between. At every moment each food is on the table or on its way back, none
// stays away longer than the delay once let go, and at the end the table is fully laid again.
TEST(EatingLongPlay, TheTableNeverRunsOut) {
  GameHarness h;
  enter_eating(h);
  std::mt19937 rng(20270103u);
  const auto unit = [&] { return std::uniform_real_distribution<double>(0, 1)(rng); };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const double delay = refill(h).refill_seconds;
  std::vector<SceneObject*> items;
  for (const char* name : foods) items.push_back(h.find(name));
  items.push_back(h.find("cup"));
  for (SceneObject* o : items) ASSERT_NE(o, nullptr);
  std::vector<double> gone_since(items.size(), -1);
  int refills = 0, cups = 0;
  const auto check = [&] {
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      SceneObject& food = *items[i];
      if (food.active_self()) {
        gone_since[i] = -1;
        continue;
      }
      ASSERT_GE(refill(h).waiting_seconds(food), 0.0) << food.name() << " is gone and not coming back";
      if (gone_since[i] < 0) gone_since[i] = engine::Time::time();
      EXPECT_LE(engine::Time::time() - gone_since[i], delay + 4.0) << food.name() << " stays away";
    }
  };
  // The child stays at the table: presses anywhere but on the ways out of the scene (leaving and
  // coming back, or starting over, are played by the rooms' random plays).
  std::vector<glm::vec2> ways_out;
  for (const char* name : {"Back", "HomeButton", "PlayAgain"})
    if (const SceneObject* b = h.find(name)) ways_out.push_back(glm::vec2(*engine::ui::screen_point_of(*b)));
  const auto anywhere = [&] {
    for (;;) {
      const glm::vec2 p(unit() * 1920, unit() * 1080);
      bool clear = true;
      for (const glm::vec2& w : ways_out) clear = clear && glm::distance(p, w) > 110.f;
      if (clear) return p;
    }
  };
  const double begin = engine::Time::time();
  while (engine::Time::time() - begin < 600.0) {
    const int kind = pick(100);
    if (kind < 50) {
      SceneObject& o = *items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
      if (o.active_self()) h.drag(screen_of(o), mouth_of(h, pick(2) ? "Mia" : "Leo"), 0.2 + 0.5 * unit());
    } else if (kind < 70) {
      const glm::vec2 from = anywhere();
      h.drag(from, anywhere(), 0.2 + unit());
    } else if (kind < 90) {
      h.tap(anywhere());
    }
    h.advance(0.2 + 1.5 * unit());
    check();
    if (::testing::Test::HasFatalFailure()) return;
  }
  refills = h.log().count(engine::log::Level::info, "is back on its spot");
  cups = h.log().count(engine::log::Level::info, "FoodRefill: the cup is full again");
  EXPECT_GT(refills, 20);  // 36 with this seed
  EXPECT_GT(cups, 5);      // 14 with this seed
  h.advance(delay + 3.0);
  for (std::size_t i = 0; i + 1 < items.size(); ++i) EXPECT_TRUE(whole(*items[i])) << items[i]->name();
  EXPECT_EQ(items.back()->get<engine::ui::Image>().sprite.path(), full_cup);
  for (const auto& line : h.log().lines())
    if (line.level == engine::log::Level::error) ADD_FAILURE() << line.message;
}

}  // namespace
