/*
 * Plays a scene with seeded random gestures and checks the game after each step. Taps, holds and
 * drags break down into press, move and release, which inject a touch event and run one frame;
 * waits run frames without an event. These frames pass through frame(), which compares achievement
 * progress before and after, re-enters the scene if the play has left it, and otherwise checks
 * that draggable items are inside the room. Separately, expect_everyone_home_or_at_rest() walks
 * the scene once and judges where the characters have ended up.
 */
#include "RandomChild.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/DragAndDrop.h"

namespace testing_support {

namespace {

// The position in this list links the values from progress() to the name printed by frame().
constexpr const char* achievement_keys[] = {"clean", "tea", "clock", "AC_task", "phone", "panda_frame", "music_title",
                                            "Play_Music", "BronzeFree"};
constexpr double cause_window = 4.0;  // a dropped item may fall and settle for a while after the release

// The wait that ends play() runs through frame(false), so the progress and room checks go on while
// things land.
constexpr double settle_seconds = 4.0;

// Climbs from the parent upwards, so a character at any depth below a list counts as put away.
bool in_a_list(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = o.parent(); p; p = p->parent())
    if (p->name() == "CharacterList" || p->name() == "BabyCharacterList") return true;
  return false;
}

// Whether a collider other than the character's own lies just under its feet.
bool stands_on_something(const engine::SceneObject& c) {
  // Probes a thin strip from 0.05 below the feet to 0.02 above, over the middle half of the width:
  // a box from x 0 to 2 is probed from 0.5 to 1.5. A wall touching the side is thus not taken for
  // a floor.
  const engine::Bounds2D b = c.get<engine::BoxCollider2D>().bounds();
  const float w = b.size().x * 0.25f;
  for (engine::Collider2D* other : engine::Physics2D::overlap_area({b.min.x + w, b.min.y - 0.05f}, {b.max.x - w, b.min.y + 0.02f},
                                                                    engine::Physics2D::all_layers)) {
    const engine::SceneObject& o = other->object();
    // Colliders on the character's own children are skipped, or it would appear to stand on
    // itself.
    if (&o != &c && !o.transform().is_child_of(c)) return true;
  }
  return false;
}

void check_character(const engine::SceneObject& c) {
  if (in_a_list(c)) return;
  const std::string& n = c.name();
  const game::DragAndDrop* drag = game::DragAndDrop::Instance();
  EXPECT_FALSE(drag && drag->draggingItem && drag->draggedObject.get() == &c) << "'" << n << "' is still carried";
  EXPECT_LT(glm::length(c.get<engine::Rigidbody2D>().velocity()), 0.05f) << "'" << n << "' is not at rest";
  // Stays -1 when no pose is active, so both pose checks below fail and the message shows -1.
  int shown = -1, poses = 0;
  // The first three children are the poses. Exactly one may be active, and index 0 is not accepted
  // as a resting pose.
  for (int i = 0; i < 3; ++i)
    if (const engine::SceneObject* pose = c.transform().child(i); pose && pose->active_self()) {
      shown = i;
      ++poses;
    }
  EXPECT_EQ(poses, 1) << "'" << n << "' shows " << poses << " poses";
  EXPECT_TRUE(shown == 1 || shown == 2) << "'" << n << "' ends in pose " << shown << ", not seated or standing";
  EXPECT_TRUE(stands_on_something(c)) << "'" << n << "' hangs in the air at " << c.transform().position().x << ", "
                                      << c.transform().position().y;
}

void visit_characters(const engine::SceneObject& o, int& count) {
  // The body and the collider are required here because check_character() reads both. A tagged
  // object lacking either is searched like a plain one.
  if (o.compare_tag("character") && o.get_component<engine::Rigidbody2D>() && o.get_component<engine::BoxCollider2D>()) {
    check_character(o);
    ++count;
    return;
  }
  for (const engine::SceneObject* c : o.transform().children()) visit_characters(*c, count);
}

}  // namespace

void expect_everyone_home_or_at_rest() {
  int characters = 0;
  for (const engine::SceneObject* root : engine::World::get().roots(engine::ObjectSet::scene)) visit_characters(*root, characters);
  // Guards against an empty pass: with no character found, nothing above would have been checked.
  EXPECT_GT(characters, 0) << "no character found in the scene";
}

RandomChild::RandomChild(GameHarness& h, std::string scene, std::vector<std::string> targets, unsigned seed)
    : h_(h), scene_(std::move(scene)), targets_(std::move(targets)), rng_(seed) {}

void RandomChild::enter() {
  engine::SceneManager::load_scene(scene_);
  h_.frames(3);
  // A fatal failure leaves just this function, so play() asks for it after entering and after each
  // action.
  ASSERT_EQ(engine::SceneManager::active_scene_name(), scene_);
}

void RandomChild::play(double seconds) {
  enter();
  if (::testing::Test::HasFatalFailure()) return;
  // Unscaled time keeps the play going to its end even if the game slows or stops its own clock.
  const double begin = engine::Time::unscaled_time();
  while (engine::Time::unscaled_time() - begin < seconds) {
    // Out of 100: 35 taps, 10 holds of 0.3 to 1.5 s, 40 drags of 0.15 to 1.15 s and 15 pauses of
    // 0.2 to 2 s.
    const int kind = pick(100);
    if (kind < 35) tap(target());
    else if (kind < 45) hold(target(), 0.3 + 1.2 * unit());
    else if (kind < 85) drag(target(), target(), 0.15 + unit());
    else wait(0.2 + 1.8 * unit());
    // A child's pace: a breath between one action and the next.
    wait(0.1 + 0.4 * unit());
    if (::testing::Test::HasFatalFailure()) return;
  }
  wait(settle_seconds);
}

// The distribution includes both ends, hence n - 1; n must be at least 1.
int RandomChild::pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
double RandomChild::unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
glm::vec2 RandomChild::anywhere() {
  return {static_cast<float>(unit() * 1920.0), static_cast<float>(unit() * 1080.0)};
}

glm::vec2 RandomChild::target() {
  // The empty check also protects the pick below, which would otherwise ask for a number from 0 to
  // -1.
  if (pick(2) == 0 || targets_.empty()) return anywhere();
  const std::string& name = targets_[static_cast<std::size_t>(pick(static_cast<int>(targets_.size())))];
  if (engine::SceneObject* o = engine::SceneObject::find(name))
    if (auto p = engine::ui::screen_point_of(*o); p && p->x >= 0 && p->y >= 0 && p->x <= 1920 && p->y <= 1080) return *p;
  return anywhere();
}

void RandomChild::frame(bool pressed) {
  const auto before = progress();
  h_.frame();
  // Set after the frame has run, so progress made in a pressed frame has an age of 0.
  if (pressed) last_input_ = engine::Time::unscaled_time();
  const auto after = progress();
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Growth alone is judged; a value that stays or falls is ignored.
    if (after[i] <= before[i]) continue;
    EXPECT_LE(engine::Time::unscaled_time() - last_input_, cause_window)
        << "\"" << achievement_keys[i] << "\" grew by " << after[i] - before[i] << " with nobody pressing";
  }
  if (engine::SceneManager::active_scene_name() != scene_) {
    ++visits_;  // Back or Home took the child out; it comes straight back in
    // enter() steps the harness directly, so the reload is not checked and cannot recurse into
    // this function. A gesture under way simply continues in the reloaded scene.
    enter();
    return;
  }
  check_items();
}

void RandomChild::check_items() {
  engine::SceneObject* room = engine::SceneObject::find("Room");
  if (!room) return;
  const glm::vec3 c = room->transform().position();
  // Brings half the room's size to the units of the collider bounds, with a margin of 0.01 for
  // rounding: a width of 2160 gives 10.01.
  const glm::vec2 half = room->transform().size() * 0.5f / 108.f + glm::vec2(0.01f);
  engine::World::get().for_each_active([&](engine::SceneObject* o) {
    if (!o->transform().is_child_of(*room) || !game::DragAndDrop::is_draggable(*o)) return true;
    const engine::Bounds2D b = o->get<engine::BoxCollider2D>().bounds();
    const bool inside = b.min.x >= c.x - half.x && b.max.x <= c.x + half.x && b.min.y >= c.y - half.y && b.max.y <= c.y + half.y;
    // The insert runs just for items outside and succeeds once per name, so an item that stays
    // outside is reported a single time instead of in each frame.
    if (!inside && lost_.insert(o->name()).second)
      ADD_FAILURE() << "'" << o->name() << "' is outside the room at t=" << engine::Time::unscaled_time();
    return true;
  });
}

std::vector<float> RandomChild::progress() const {
  std::vector<float> out;
  for (const char* key : achievement_keys) out.push_back(engine::Settings::get_float(key, 0.f));
  return out;
}

void RandomChild::tap(glm::vec2 p) {
  press(p);
  release(p);
}

void RandomChild::hold(glm::vec2 p, double seconds) {
  press(p);
  // Repeats the move at the same point, so that the held frames count as pressed and keep
  // last_input_ fresh.
  for (double t = 0; t < seconds; t += Harness::frame_seconds) move(p);
  release(p);
}

void RandomChild::drag(glm::vec2 from, glm::vec2 to, double seconds) {
  press(from);
  // Sixty moves per second and at least one: 0.5 s gives 30. The last has a factor of 1 and lands
  // on the end point, where the release follows.
  const int steps = std::max(1, static_cast<int>(seconds * 60));
  for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  release(to);
}

void RandomChild::wait(double seconds) {
  // No event is injected, so last_input_ ages and progress made here has to be explained by an
  // earlier press.
  for (double t = 0; t < seconds; t += Harness::frame_seconds) frame(false);
}

void RandomChild::press(glm::vec2 p) {
  ++presses_;
  engine::Input::inject(engine::InputEvent::pointer(engine::InputEvent::Type::pointer_down, engine::PointerSource::touch, 3, p));
  frame(true);
}

void RandomChild::move(glm::vec2 p) {
  engine::Input::inject(engine::InputEvent::pointer(engine::InputEvent::Type::pointer_move, engine::PointerSource::touch, 3, p));
  frame(true);
}

void RandomChild::release(glm::vec2 p) {
  engine::Input::inject(engine::InputEvent::pointer(engine::InputEvent::Type::pointer_up, engine::PointerSource::touch, 3, p));
  frame(true);
}

}  // namespace testing_support
