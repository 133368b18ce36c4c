// Five minutes of a seeded, random child in the saloon: taps, holds and drags over the whole frame,
// over the panels and over every named prop, through the real input queue. The room must log no
// error, keep every item inside it and report achievement progress only for what a press did; at
// the end every character is back in its list or at rest in the room, seated or standing.
// Back and Home take the child out now and then; it comes straight back into the saloon.
// Cost: about 40 s under the sanitizers (headless, nothing drawn), a few seconds in a release build.

#include <gtest/gtest.h>

#include <random>

#include "GameHarness.h"
#include "RandomChild.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/DragAndDrop.h"

namespace {

using engine::SceneObject;

constexpr const char* named_targets[] = {
    "BathDoor23", "Door4", "Door1", "Door2", "Door3", "tap", "Phone", "Coffee", "sink", "sink2", "Light", "Light1",
    "HairMachine", "Plant", "ChangeFrame1", "VacumeCleaner", "HairBrush", "Comb", "BrushHolder", "Bin", "SalonChair1",
    "SalonChair2", "standCol", "Dust1", "Dust2", "Dust3", "CharacterToggle", "KidButton", "BabyButton", "char1", "char2",
    "char3", "char4", "baby1", "baby2", "CharacterList", "BabyCharacterList", "AB", "CloseButton", "ClaimButton",
    "AchievementsContent", "star_bar", "HiddenStar1", "HiddenStar2", "flying_star", "GiftBox", "GiftBall", "GiftCar",
    "GiftTeddy", "Floor", "Room"};
constexpr const char* achievement_keys[] = {"clean", "tea", "clock", "AC_task", "phone", "panda_frame", "music_title",
                                            "Play_Music", "BronzeFree"};
constexpr double play_seconds = 300.0;
constexpr double cause_window = 4.0;  // a dropped item may fall and settle for a while after the release

class RandomChild {
 public:
  RandomChild(testing_support::GameHarness& h, unsigned seed) : h_(h), rng_(seed) {}

  void play() {
    const double begin = engine::Time::unscaled_time();
    while (engine::Time::unscaled_time() - begin < play_seconds) {
      const int kind = pick(100);
      if (kind < 35) tap(target());
      else if (kind < 45) hold(target(), 0.3 + 1.2 * unit());
      else if (kind < 85) drag(target(), target(), 0.15 + unit());
      else wait(0.2 + 1.8 * unit());
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
  glm::vec2 anywhere() { return {static_cast<float>(unit() * 1920.0), static_cast<float>(unit() * 1080.0)}; }

  // Half the time a point anywhere, half the time a named thing that is on screen.
  glm::vec2 target() {
    if (pick(2) == 0) return anywhere();
    const char* name = named_targets[pick(static_cast<int>(std::size(named_targets)))];
    if (SceneObject* o = SceneObject::find(name))
      if (auto p = engine::ui::screen_point_of(*o); p && p->x >= 0 && p->y >= 0 && p->x <= 1920 && p->y <= 1080) return *p;
    return anywhere();
  }

  void frame(bool pressed) {
    const auto before = progress();
    h_.frame();
    if (pressed) last_input_ = engine::Time::unscaled_time();
    const auto after = progress();
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] > before[i]) {
        EXPECT_LE(engine::Time::unscaled_time() - last_input_, cause_window)
            << "\"" << achievement_keys[i] << "\" grew by " << after[i] - before[i] << " with nobody pressing";
      }
    }
    if (engine::SceneManager::active_scene_name() != "Saloon") {
      // Back or Home took the child out; it comes straight back in.
      ++visits_;
      engine::SceneManager::load_scene("Saloon");
      h_.frames(3);
      ASSERT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
      return;
    }
    check_items();
  }

  void tap(glm::vec2 p) {
    press(p);
    release(p);
  }
  void hold(glm::vec2 p, double seconds) {
    press(p);
    for (double t = 0; t < seconds; t += testing_support::Harness::frame_seconds) move(p);
    release(p);
  }
  void drag(glm::vec2 from, glm::vec2 to, double seconds) {
    press(from);
    const int steps = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    release(to);
  }
  void wait(double seconds) {
    for (double t = 0; t < seconds; t += testing_support::Harness::frame_seconds) frame(false);
  }
  void inject(engine::InputEvent::Type type, glm::vec2 p) {
    engine::Input::inject(engine::InputEvent::pointer(type, engine::PointerSource::touch, 3, p));
  }
  void press(glm::vec2 p) {
    inject(engine::InputEvent::Type::pointer_down, p);
    frame(true);
  }
  void move(glm::vec2 p) {
    inject(engine::InputEvent::Type::pointer_move, p);
    frame(true);
  }
  void release(glm::vec2 p) {
    inject(engine::InputEvent::Type::pointer_up, p);
    frame(true);
  }

  std::vector<float> progress() const {
    std::vector<float> out;
    for (const char* key : achievement_keys) out.push_back(engine::Settings::get_float(key, 0.f));
    return out;
  }

  void check_items() {
    SceneObject* room = SceneObject::find("Room");
    ASSERT_NE(room, nullptr);
    const glm::vec3 c = room->transform().position();
    const glm::vec2 half = room->transform().size() * 0.5f / 108.f + glm::vec2(0.01f);
    engine::World::get().for_each_active([&](SceneObject* o) {
      if (!o->transform().is_child_of(*room) || !game::DragAndDrop::is_draggable(*o)) return true;
      const engine::Bounds2D b = o->get<engine::BoxCollider2D>().bounds();
      const bool inside = b.min.x >= c.x - half.x && b.max.x <= c.x + half.x && b.min.y >= c.y - half.y && b.max.y <= c.y + half.y;
      EXPECT_TRUE(inside) << "'" << o->name() << "' is outside the room at t=" << engine::Time::unscaled_time();
      ++outside_checks_;
      return true;
    });
  }

  testing_support::GameHarness& h_;
  std::mt19937 rng_;
  double last_input_ = -1e9;
  long long outside_checks_ = 0;

 public:
  int visits_ = 0;
};

TEST(SaloonRandomPlay, FiveMinutesOfASeededChildLeaveNoErrorNoLostItemAndNoUnearnedProgress) {
  // Drawn as a headless run draws (only when a picture is taken), so the share button can capture.
  testing_support::HarnessOptions drawn;
  drawn.render = true;
  drawn.draw_on_demand = true;
  testing_support::GameHarness h(drawn);
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene("Saloon");
  h.frames(3);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
  RandomChild child(h, 20261225u);
  child.play();
  EXPECT_GT(child.visits_, 0) << "the child never found the way out and back";
  h.advance(4.0);  // whatever was dropped last lands
  testing_support::expect_everyone_home_or_at_rest();
  const auto lines = h.log().lines();
  for (const auto& line : lines)
    if (line.level == engine::log::Level::error) ADD_FAILURE() << line.message;
}

}  // namespace
