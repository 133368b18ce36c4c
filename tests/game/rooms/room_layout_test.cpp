// The layout of the mail office, the library, the eating scene, the surgery and the kitchen: what
// a child can press in each state of the room, and where the layout memory puts things on a first
// visit.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "PressableCheck.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace {

struct Room {
  const char* scene;
  // The fixed top bar; each of it must stay pressable whatever the room is scrolled to.
  std::vector<std::string> top_bar;
  // Layout faults of the room's content that wait for their fix (parts of the check's lines).
  std::vector<std::string> known;
};

const std::vector<std::string> full_bar{"Back", "HomeButton", "star_bar", "AB", "CharacterToggle"};

const Room rooms[] = {
    {"MailOffice", full_bar, {}},
    {"Library", full_bar, {}},
    {"Eating", {"Back", "HomeButton", "CharacterToggle"}, {}},  // no stars to find at the table
    {"Dentist", full_bar, {}},
    {"Kitchen", full_bar, {}},
};

class RoomLayout : public ::testing::TestWithParam<Room> {
 protected:
  testing_support::GameHarness h;
};

// What a child can press, in the states a child brings the room into: both scroll ends, the
// bathroom door closed, the panel's buttons out, each list open, the achievements open.
TEST_P(RoomLayout, EveryPressableIsReachedLargeAndApartInEveryStateOfTheRoom) {
  engine::Random::seed(5);  // where the hidden stars appear
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam().scene);
  h.frames(3);
  h.advance(1.5);  // items at rest, stars placed
  testing_support::PressableExpectations check(GetParam().known);
  // The panel's list buttons wait under its toggle until the panel opens.
  const testing_support::PressableRules closed{GetParam().top_bar, {"KidButton", "BabyButton"}};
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

// The check itself: each kind of fault, made in a running room, is named in one line with the
// scene, the object and the reason.
TEST(PressableCheck, NamesEachKindOfFaultWithTheSceneTheObjectAndTheReason) {
  using engine::SceneObject;
  struct Case {
    const char* fault;
    const char* scene;
    std::function<void(testing_support::GameHarness&)> make;
    const char* says;
  };
  const auto put_on = [](testing_support::GameHarness& h, const char* what, const char* onto) {
    h.find(what)->transform().set_position(h.find(onto)->transform().position());
  };
  const Case cases[] = {
      {"too small", "MailOffice", [](auto& h) { h.find("Phone")->transform().set_size({80, 140}); },
       "MailOffice: 'Phone' is 80.0 x 140.0 px, under 96 px"},
      {"on another", "MailOffice", [&](auto& h) { put_on(h, "Plant", "Light1"); }, "MailOffice: 'Plant' overlaps 'Light1' by "},
      {"covered", "MailOffice",
       [&](auto& h) {
         h.find("Mailbox")->template get<engine::ui::Image>().raycast_target = true;
         put_on(h, "Mailbox", "tap");
       },
       "MailOffice: 'tap' is covered at its centre by 'Mailbox'"},
      {"out of the room", "MailOffice",
       [](auto& h) {
         SceneObject& light = *h.find("Light");
         light.transform().set_local_position(light.transform().local_position() - glm::vec3(1000, 0, 0));
       },
       "MailOffice: 'Light' has its centre outside 'Room', which it scrolls with"},
      {"half off the frame", "MailOffice", [](auto& h) { h.find("Back")->transform().set_local_position({-1000, 420, 0}); },
       "MailOffice: 'Back' has its centre (-40, 960) outside the frame"},
      {"collider off", "MailOffice", [](auto& h) { h.find("Letter1")->template get<engine::BoxCollider2D>().set_enabled(false); },
       "MailOffice: 'Letter1' has its collider disabled"},
      {"star spot on a prop", "MailOffice", [&](auto& h) { put_on(h, "Spot1_0", "BathDoor23"); },
       "MailOffice: 'Spot1_0' (where 'HiddenStar1' may appear) lies over 'BathDoor23'"},
      {"required, not interactable", "MailOffice", [](auto& h) { h.find("AB")->template get<engine::ui::Button>().interactable = false; },
       "MailOffice: 'AB' has a button that is not interactable"},
      {"required, off the frame", "MailOffice", [](auto& h) { h.find("star_bar")->transform().set_local_position({0, 1470, 0}); },
       "MailOffice: 'star_bar' lies outside the frame"},
      {"bite target's collider off", "Eating",
       [](auto& h) { h.find("EatingArea")->template get<engine::BoxCollider2D>().set_enabled(false); },
       "Eating: 'EatingArea' has its collider disabled"},
      {"bite target under a picture", "Eating",
       [&](auto& h) {
         h.find("PlateRight")->template get<engine::ui::Image>().raycast_target = true;
         put_on(h, "PlateRight", "Donut");
       },
       "Eating: 'Donut' is covered at its centre by 'PlateRight'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    testing_support::GameHarness h;
    engine::Random::seed(5);
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene(c.scene);
    h.frames(3);
    h.advance(1.5);
    SceneObject* scroll = h.find("RoomScroll");
    c.make(h);
    const testing_support::PressableRules rules{scroll ? full_bar : std::vector<std::string>{}, {"KidButton", "BabyButton"}};
    std::vector<std::string> seen;
    for (float end : {0.f, 1.f}) {
      if (scroll) scroll->get<engine::ui::ScrollRect>().set_horizontal_normalized_position(end);
      h.frames(2);
      for (std::string& p : testing_support::pressable_problems(rules)) seen.push_back(std::move(p));
    }
    // The fault is named, and nothing but the broken object is blamed.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const std::string& l) { return l.find(c.says) != std::string::npos; }))
        << testing::PrintToString(seen);
    const std::string says = c.says;
    const std::size_t from = says.find('\'');
    const std::string object = says.substr(from, says.find('\'', from + 1) - from + 1);  // "'Phone'"
    for (const std::string& line : seen) EXPECT_NE(line.find(object), std::string::npos) << line;
  }
}

// The layout memory keys a position by object name and scene: on a first visit it records every
// object and puts it back, so two objects of one name with different places would swap places.
TEST_P(RoomLayout, AFirstVisitLeavesEveryObjectWhereTheSceneAndItsTemplatesPutIt) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam().scene);
  h.frame();  // the scene is in place; nothing has started yet
  ASSERT_EQ(engine::SceneManager::active_scene_name(), GetParam().scene);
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

INSTANTIATE_TEST_SUITE_P(Scenes, RoomLayout, ::testing::ValuesIn(rooms),
                         [](const ::testing::TestParamInfo<Room>& room) { return std::string(room.param.scene); });

}  // namespace
