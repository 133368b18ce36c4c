// The layout of the mail office, the library, the eating scene, the surgery and the kitchen: what a child can press, in each
// state of the room, and where the layout memory puts things on a first visit.

#include <gtest/gtest.h>

#include <functional>

#include "GameHarness.h"
#include "PressableCheck.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Settings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace {

// The fixed top bar every room shows; each must stay pressable whatever the room is scrolled to.
const std::vector<std::string> top_bar{"Back", "HomeButton", "star_bar", "AB", "CharacterToggle"};

class RoomLayout : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::GameHarness h;
};

// Layout faults of the content that wait for their fix, by room (parts of the check's lines).
std::vector<std::string> known_layout_faults(const std::string& room) {
  if (room == "Dentist") return {"'Plant' overlaps 'CharacterToggle'", "'Plant' is covered at its centre by 'CharacterToggle'"};
  if (room == "Kitchen")  // the second hidden star's first spot, where it is put now, lies under the toggle
    return {"'Spot1_0' (where 'HiddenStar1' may appear) lies over 'Sausages'",
            "'Spot2_0' (where 'HiddenStar2' may appear) lies over 'CharacterToggle'",
            "'HiddenStar2' overlaps 'CharacterToggle'", "'HiddenStar2' is covered at its centre by 'CharacterToggle'"};
  return {};
}

// What a child can press, in the states a child brings the room into: both scroll ends, the
// bathroom door closed, the panel's buttons out, each list open, the achievements open.
TEST_P(RoomLayout, EveryPressableIsReachedLargeAndApartInEveryStateOfTheRoom) {
  engine::Random::seed(5);  // where the hidden stars appear
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam());
  h.frames(3);
  h.advance(1.5);  // items at rest, stars placed
  testing_support::PressableExpectations check(known_layout_faults(GetParam()));
  // The panel's list buttons wait under its toggle until the panel opens.
  testing_support::PressableRules closed{top_bar, {"KidButton", "BabyButton"}};
  if (engine::SceneManager::active_scene_name() == "Eating") closed.required = {"Back", "HomeButton", "CharacterToggle"};
  testing_support::PressableRules open;
  open.panel_open = true;
  engine::SceneObject* scroll = h.find("RoomScroll");
  const auto scroll_to = [&](float x) {
    if (!scroll) return;
    scroll->get<engine::ui::ScrollRect>().set_horizontal_normalized_position(x);
    h.frames(2);
  };
  scroll_to(0.f);
  check.expect_clean("left end", closed);
  if (h.find("BathDoor23")) {
    h.tap("BathDoor23");
    h.frames(2);
    check.expect_clean("bathroom door closed", closed);
  }
  scroll_to(1.f);
  check.expect_clean("right end", closed);
  h.tap("CharacterToggle");
  h.advance(1.6);
  check.expect_clean("category buttons out", open);
  h.tap("KidButton");
  h.advance(0.8);
  check.expect_clean("children's list open", open);
  h.tap("BabyButton");
  h.advance(0.8);
  check.expect_clean("babies' list open", open);
  h.tap("CharacterToggle");
  h.advance(1.6);
  engine::Settings::set_float("tea", 250);
  h.tap("AB");
  h.advance(3.5);
  check.expect_clean("achievements open with a Claim button", open);
  check.expect_every_known_fault_seen();
}

// The layout memory keys a position by object name and scene: on a first visit it records every
// object and puts it back, so two objects of one name with different places would swap places.
TEST_P(RoomLayout, AFirstVisitLeavesEveryObjectWhereTheSceneAndItsTemplatesPutIt) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam());
  h.frame();  // the scene is in place; nothing has started yet
  ASSERT_EQ(engine::SceneManager::active_scene_name(), GetParam());
  std::vector<std::pair<engine::Ref<engine::SceneObject>, glm::vec3>> placed;
  std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
    // Bodies fall, stars and their spawn points are moved to their places by the stars themselves.
    const bool moved_by_code = o->get_component<engine::Rigidbody2D>() || o->compare_tag("star") ||
                               o->name() == "StarSpawn" || o->name() == "FlyingStarSpawn";
    if (o->transform().has_rect() && !moved_by_code)
      placed.emplace_back(o, o->transform().local_position());
    for (engine::SceneObject* c : o->transform().children()) walk(c);
  };
  for (engine::SceneObject* r : engine::World::get().roots(engine::ObjectSet::scene)) walk(r);
  ASSERT_GT(placed.size(), 50u);
  h.frames(2);
  for (const auto& [o, at] : placed) {
    if (!o) continue;
    EXPECT_EQ(o->transform().local_position(), at) << o->name() << " under " << (o->parent() ? o->parent()->name() : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoomLayout, ::testing::Values("MailOffice", "Library", "Eating", "Dentist", "Kitchen"));

}  // namespace
