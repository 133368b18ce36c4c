// What a child can press in the mail office, the library and the eating scene, at both ends of the
// room's scroll: big enough for a small finger, never overlapping, each reached by a press at its
// centre, and no spot of a hidden star over a prop, a frame or an item at rest.

#include <gtest/gtest.h>

#include <functional>

#include "GameHarness.h"
#include "PressableCheck.h"
#include "PressableLayout.h"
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

using testing_support::Pressable;
using testing_support::ScreenRect;

constexpr float min_press_size = 96;

// The panel's list buttons wait under its toggle until the panel opens; the flying star crosses
// the whole room on purpose.
bool checked(const Pressable& p) {
  return p.rect.on_screen() && p.name != "KidButton" && p.name != "BabyButton" && p.name != "flying_star";
}

// A press at the centre reaches `p`: its own graphic is the topmost one there, or (for things
// pressed through the physics: carried items, bite targets) no button or scroll view keeps the
// press in the user interface and p's collider is the topmost one under the point.
bool reached_at_centre(const Pressable& p) {
  const glm::vec2 at = p.rect.centre();
  const engine::ui::Graphic* top = engine::ui::EventSystem::raycast(at);
  const auto is_p = [&](const engine::SceneObject& o) { return &o == p.object || o.transform().is_child_of(*p.object); };
  if (top && is_p(top->object())) return true;
  if (!p.object->get_component<engine::Collider2D>()) return false;
  if (top && (top->object().get_component_in_parent<engine::ui::Button>() ||
              top->object().get_component_in_parent<engine::ui::ScrollRect>()))
    return false;
  const glm::vec3 world = engine::ui::Camera::main()->screen_to_world({at, 0.f});
  const auto hits = engine::Physics2D::overlap_point(glm::vec2(world));
  return !hits.empty() && is_p(hits.front()->object());
}

class RoomLayout : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::GameHarness h;
};

TEST_P(RoomLayout, EveryPressableIsLargeSeparateAndReachedAndNoStarSpotCoversOne) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam());
  h.frames(3);
  h.advance(1.5);  // items at rest, stars placed
  engine::SceneObject* scroll = h.find("RoomScroll");
  for (float end : {0.f, 1.f}) {
    if (scroll) {
      scroll->get<engine::ui::ScrollRect>().set_horizontal_normalized_position(end);
      h.frames(2);
    }
    SCOPED_TRACE(testing::Message() << "scroll " << end);
    std::vector<Pressable> all;
    for (const Pressable& p : testing_support::pressables())
      if (checked(p)) all.push_back(p);
    ASSERT_GE(all.size(), 6u);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Pressable& p = all[i];
      EXPECT_GE(std::min(p.rect.size().x, p.rect.size().y), min_press_size) << p.name;
      EXPECT_TRUE(reached_at_centre(p)) << p.name << " is covered at its centre";
      for (std::size_t j = i + 1; j < all.size(); ++j)
        EXPECT_FALSE(p.rect.overlaps(all[j].rect)) << p.name << " overlaps " << all[j].name;
    }
    // Every spot a hidden star may be put at, with the star's size as shown.
    const engine::SceneObject* star = h.find("HiddenStar1");
    if (!star) continue;
    const glm::vec2 star_size = testing_support::screen_rect(*star).size();
    for (const char* spots : {"StarSpots1", "StarSpots2"}) {
      for (engine::SceneObject* spot : h.find(spots)->transform().children()) {
        const glm::vec2 at = testing_support::screen_rect(*spot).centre();
        const ScreenRect shown{at - star_size * 0.5f, at + star_size * 0.5f};
        if (!shown.on_screen()) continue;
        for (const Pressable& p : all) {
          if (p.object->tag() == "star") continue;
          EXPECT_FALSE(shown.overlaps(p.rect)) << spot->name() << " lies over " << p.name;
        }
      }
    }
  }
}

// The shared check of buttons (size, overlap within what moves together, reached at the centre) in
// the states a child brings the room into: both scroll ends, the bathroom door closed, the panel's
// buttons out, each list open, the achievements open.
TEST_P(RoomLayout, ButtonsPassTheSharedCheckInEveryStateOfTheRoom) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam());
  h.frames(3);
  h.advance(1.5);
  const auto expect_clean = [&](const char* state) {
    SCOPED_TRACE(state);
    for (const std::string& p : testing_support::pressable_problems()) ADD_FAILURE() << p;
  };
  engine::SceneObject* scroll = h.find("RoomScroll");
  const auto scroll_to = [&](float x) {
    if (!scroll) return;
    scroll->get<engine::ui::ScrollRect>().set_horizontal_normalized_position(x);
    h.frames(2);
  };
  scroll_to(0.f);
  expect_clean("left end");
  if (h.find("BathDoor23")) {
    h.tap("BathDoor23");
    h.frames(2);
    expect_clean("bathroom door closed");
  }
  scroll_to(1.f);
  expect_clean("right end");
  h.tap("CharacterToggle");
  h.advance(1.6);
  expect_clean("category buttons out");
  h.tap("KidButton");
  h.advance(0.8);
  expect_clean("children's list open");
  h.tap("BabyButton");
  h.advance(0.8);
  expect_clean("babies' list open");
  h.tap("CharacterToggle");
  h.advance(1.6);
  engine::Settings::set_float("tea", 250);
  h.tap("AB");
  h.advance(3.5);
  expect_clean("achievements open with a Claim button");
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

INSTANTIATE_TEST_SUITE_P(Scenes, RoomLayout, ::testing::Values("MailOffice", "Library", "Eating"));

}  // namespace
