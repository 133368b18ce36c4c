/*
 * Drives a character panel prefab, placed on the canvas of a bare room, through taps, drags,
 * direct messages and moved transforms, then checks positions, active flags, components and log
 * lines. One fixture builds the room and panel afresh for each of its tests, and a derived fixture
 * adds the taps that open a character list. The toggle must be pressed and its buttons given time
 * to arrive before a category button can be tapped, so most steps wait in simulated seconds or
 * frames. The last test needs no panel and checks the marker component against plain solid
 * colliders.
 */
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "game/interaction/DragAndDrop.h"
#include "game/panel/characterbg_script.h"
#include "game/panel/hearts.h"

namespace {

// The least the panel needs around it: a main camera, and a canvas tied to that camera through its
// fixture id, so that screen points and world positions can be converted.
constexpr const char* room = R"([
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]}, "components": [{"type": "Camera"}]},
  {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}]}])";

class Panel : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  engine::SceneObject* panel = nullptr;

  // A missing prefab is a fatal failure here, so the test body does not run with a null panel. The
  // two frames let the new components start before the first tap.
  void SetUp() override {
    h.load_fixture(room);
    engine::SceneObject* prefab = engine::SceneLoader::prefab("character_panel");
    ASSERT_NE(prefab, nullptr);
    panel = engine::instantiate(*prefab, h.find("Canvas"));
    h.frames(2);
  }
  game::hearts& hearts() { return panel->get<game::hearts>(); }
  // Searches the panel alone and throws when the name is absent, so a renamed part fails the test
  // instead of giving a null reference. Inactive objects are found too, which the hidden lists
  // rely on.
  engine::SceneObject& part(std::string_view name) {
    engine::SceneObject* o = descendant(*panel, name);
    if (!o) throw std::runtime_error("no " + std::string(name));
    return *o;
  }
  // Depth first, the first match wins, and the root itself is not considered.
  static engine::SceneObject* descendant(engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* c : root.transform().children()) {
      if (c->name() == name) return c;
      if (engine::SceneObject* d = descendant(*c, name)) return d;
    }
    return nullptr;
  }
  static glm::vec2 xy(engine::SceneObject& o) { return glm::vec2(o.transform().position()); }
  // Compares world positions, since a button and its spot have different parents. z is left out
  // because the buttons keep their own depth.
  void expect_at(engine::SceneObject& o, engine::SceneObject& spot) {
    EXPECT_NEAR(xy(o).x, xy(spot).x, 1e-3) << o.name() << " at " << spot.name();
    EXPECT_NEAR(xy(o).y, xy(spot).y, 1e-3) << o.name() << " at " << spot.name();
  }
};

TEST_F(Panel, TheToggleFansTheButtonsOutToItsChildrenAndFoldsThemBackOntoItself) {
  engine::SceneObject& toggle = part("CharacterToggle");
  engine::SceneObject& kid = part("KidButton");
  engine::SceneObject& baby = part("BabyButton");
  // The buttons start away from the toggle: folding back must go to the toggle, not to here.
  kid.transform().set_local_position({300, 0, 7});
  baby.transform().set_local_position({400, 0, 5});

  h.tap("CharacterToggle");
  EXPECT_TRUE(hearts().isShowing);
  EXPECT_TRUE(h.log().contains(" Object name ("));
  h.advance(1.0);  // the kid button has arrived; the baby button started 0.5 s later
  expect_at(kid, part("KidSpot"));
  EXPECT_GT(glm::distance(xy(baby), xy(part("BabySpot"))), 0.05f);
  // In all 1.55 s since the press: the baby button's 0.5 s delay plus about a second of travel.
  // The other tests wait 1.6 s for the same reason.
  h.advance(0.55);
  expect_at(baby, part("BabySpot"));
  EXPECT_FLOAT_EQ(kid.transform().local_position().z, 7);  // z is left alone
  EXPECT_FLOAT_EQ(baby.transform().local_position().z, 5);

  // A category button opens its own list and hides the other.
  h.tap("KidButton");
  EXPECT_TRUE(part("CharacterList").active_self());
  EXPECT_FALSE(part("BabyCharacterList").active_self());
  h.tap("BabyButton");
  EXPECT_FALSE(part("CharacterList").active_self());
  EXPECT_TRUE(part("BabyCharacterList").active_self());

  h.tap("CharacterToggle");  // fold back: both lists hide at once, before the buttons arrive
  EXPECT_FALSE(hearts().isShowing);
  EXPECT_FALSE(part("CharacterList").active_self());
  EXPECT_FALSE(part("BabyCharacterList").active_self());
  h.advance(1.6);
  expect_at(kid, toggle);
  expect_at(baby, toggle);
}

// Three presses leave the state at shown, so the buttons must end on their spots even though the
// second press had begun to send them back.
TEST_F(Panel, EveryPressFlipsIsShowingAlsoWhileTheButtonsMove) {
  h.tap("CharacterToggle");
  h.tap("CharacterToggle");  // the buttons have only just left
  EXPECT_FALSE(hearts().isShowing);
  h.tap("CharacterToggle");
  EXPECT_TRUE(hearts().isShowing);
  h.advance(1.6);
  expect_at(part("KidButton"), part("KidSpot"));
  expect_at(part("BabyButton"), part("BabySpot"));
}

TEST_F(Panel, AFailureIsReportedWithUnlockThisRoomAndLeavesIsShowingAsItWas) {
  std::vector<std::string> places;
  // The hook collects the place named in each report; the exact comparisons below therefore also
  // fail on a report too many.
  engine::set_exception_report_hook([&](const std::string&, const std::string& place) { places.push_back(place); });
  struct Case {
    const char* why;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"nothing was pressed", [] { engine::ui::EventSystem::set_selected(nullptr); }},
      {"the pressed object has no marker children",
       [this] { engine::ui::EventSystem::set_selected(&part("HomeButton")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    places.clear();
    c.arrange();
    // Sending the message directly leaves the selection as arranged, whereas a tap would select
    // the button it hit.
    hearts().object().send_message("showCharacterButtons");  // the route its buttons take
    EXPECT_FALSE(hearts().isShowing);
    EXPECT_EQ(places, std::vector<std::string>{"UnlockThisRoom"});
  }
  // One missing list is enough to fail both messages, because opening either list also hides the
  // other.
  hearts().CharacterList = nullptr;  // a list that is not set
  places.clear();
  hearts().object().send_message("showlist");
  hearts().object().send_message("showlist2");
  EXPECT_EQ(places, (std::vector<std::string>{"UnlockThisRoom", "UnlockThisRoom"}));
  // The hook holds a reference to the local vector, so it must be gone before the test returns.
  engine::clear_exception_report_hook();
}

TEST_F(Panel, HomeLoadsTheMainMenu) {
  h.tap("HomeButton");
  h.frame();
  EXPECT_EQ(engine::SceneManager::active_scene_name(), "main menu");
}

TEST_F(Panel, TheListsHoldSixDifferentIllustratedCharactersWithThreePosesAndTheMarker) {
  std::set<std::string> sprites;
  for (const char* list : {"CharacterList", "BabyCharacterList"}) {
    for (auto* c : part(list).transform().find("Content")->transform().children()) {
      if (c->compare_tag("char_bg")) continue;
      SCOPED_TRACE(c->name());
      EXPECT_TRUE(c->compare_tag("character"));
      EXPECT_NE(c->get_component<game::characterbg_script>(), nullptr);
      ASSERT_GE(c->transform().child_count(), 3);
      // The order is that of the character's first three children: child 0 of char1 must hold a
      // path containing char1_carried.svg, child 1 char1_sit.svg and child 2 char1_stand.svg.
      const char* poses[] = {"_carried.svg", "_sit.svg", "_stand.svg"};
      for (int i = 0; i < 3; ++i) {
        bool found = false;
        for (auto* image : c->transform().child(i)->get_components_in_children<engine::ui::Image>(true)) {
          const std::string& path = image->sprite.path();
          if (path.find(c->name() + poses[i]) == std::string::npos) continue;
          found = image->sprite.valid();
          sprites.insert(path);
        }
        EXPECT_TRUE(found) << "pose " << i;
      }
    }
  }
  // Six characters with three poses each make 18 paths. The set drops repeats, so two characters
  // sharing a picture would lower the count.
  EXPECT_EQ(sprites.size(), 18u);
}

// The marker goes when its character leaves the backdrop and never comes back.
class Marker : public Panel {
 protected:
  // The wait lets the kid button reach its spot before it is tapped, and the last frames let the
  // character's contact with the backdrop register.
  engine::SceneObject& open_kids() {
    h.tap("CharacterToggle");
    h.advance(1.6);
    h.tap("KidButton");
    h.frames(3);
    return part("char1");
  }
};

TEST_F(Marker, LeavingTheBackdropRemovesItForGood) {
  engine::SceneObject& c = open_kids();
  auto* marker = c.get_component<game::characterbg_script>();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->Inpanel);
  EXPECT_TRUE(h.log().contains("trigger enter"));

  const glm::vec3 home = c.transform().position();
  c.transform().set_position(home + glm::vec3(0, 6, 0));  // dragged up into the room
  h.frames(3);
  // Asked for anew, since the pointer taken earlier refers to a component that should no longer
  // exist.
  EXPECT_EQ(c.get_component<game::characterbg_script>(), nullptr);
  EXPECT_EQ(h.log().count(engine::log::Level::info, "trigger exit"), 1);

  c.transform().set_position(home);  // back into the panel: it counts as out of the panel
  h.frames(3);
  EXPECT_EQ(c.get_component<game::characterbg_script>(), nullptr);
  // The others still sit in the panel.
  EXPECT_NE(part("char2").get_component<game::characterbg_script>(), nullptr);
}

// Hiding the list deactivates the characters without moving them, so the marker must outlast the
// contact that ends with it.
TEST_F(Marker, HidingTheListDoesNotCountAsLeaving) {
  engine::SceneObject& c = open_kids();
  h.tap("BabyButton");  // hides the older children's list
  h.frames(3);
  h.tap("KidButton");
  h.frames(3);
  EXPECT_NE(c.get_component<game::characterbg_script>(), nullptr);
}

TEST_F(Marker, DraggingACharacterOutOfThePanelWithTheControllerRemovesIt) {
  // The room's drag controller carries picked-up items under "Items".
  h.load_fixture(R"([{"id": "items", "name": "Items", "transform": {"size": [10, 10]}},
                     {"id": "sounds", "name": "Sounds", "components": [{"type": "AudioSource"}]},
                     {"id": "scroll", "name": "Scroll", "components": [{"type": "ScrollRect"}]},
                     {"id": "dnd", "name": "Controller", "components": [{"type": "DragAndDrop", "ItemParent": "@items",
                      "dropSound": "@sounds:AudioSource", "bucketSound": "@sounds:AudioSource", "CurrentScroll": "@scroll:ScrollRect"}]}])");
  h.find("Items")->transform().set_parent(h.find("Canvas"), false);
  open_kids();
  // The controller was wired to a stand-alone scroll; the characters dragged here live in this
  // list's own.
  h.find("Controller")->get<game::DragAndDrop>().CurrentScroll = &part("CharacterList").get<engine::ui::ScrollRect>();
  struct Case {
    const char* kid;
    float grab_y;  // canvas units above the character's centre
    const char* why;
  };
  for (const Case& c : {Case{"char1", 0, "grabbed by the body"}, Case{"char2", 60, "grabbed by the face, over the mouth zone"}}) {
    SCOPED_TRACE(c.why);
    // Looked up before the drag, because afterwards the character hangs under Items, outside the
    // panel that is searched.
    engine::SceneObject& kid = part(c.kid);
    // For char2 the grab point lies 60 * 0.6 / 108, about 0.33 world units, above the centre.
    const glm::vec3 at = kid.transform().position() + glm::vec3(0, c.grab_y * 0.6f / 108.f, 0);
    const glm::vec3 screen = engine::ui::Camera::main()->world_to_screen(at);
    h.drag(glm::vec2(screen), glm::vec2(screen.x, 900.f), 0.5);
    h.frames(3);
    // Shows that the drag really picked the character up, so the marker's absence is not judged on
    // a drag that missed.
    EXPECT_EQ(kid.parent(), h.find("Items"));
    EXPECT_EQ(kid.get_component<game::characterbg_script>(), nullptr);
  }
}

TEST(MarkerContacts, SolidContactsCountAndOtherTagsAreIgnored) {
  testing_support::GameHarness h;
  // A solid backdrop and a solid floor (another tag), a character resting on both edges.
  h.load_fixture(R"([
    {"id": "bg", "name": "Backdrop", "tag": "char_bg", "transform": {"pos": [0, -1]}, "components": [{"type": "BoxCollider2D", "size": [4, 2]}]},
    {"id": "floor", "name": "Floor", "tag": "surface", "transform": {"pos": [6, -1]}, "components": [{"type": "BoxCollider2D", "size": [4, 2]}]},
    {"id": "c", "name": "Kid", "tag": "character", "transform": {"pos": [0, 0.6]}, "components": [
      {"type": "Rigidbody2D", "freeze_rotation": true}, {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "characterbg_script"}]}])");
  // The character's underside starts at 0.6 - 0.5 = 0.1, just above the backdrop's top edge at 0,
  // and falls onto it within this time.
  h.advance(0.5);
  engine::SceneObject* kid = h.find("Kid");
  ASSERT_NE(kid->get_component<game::characterbg_script>(), nullptr);
  EXPECT_TRUE(kid->get<game::characterbg_script>().Inpanel);
  EXPECT_TRUE(h.log().contains("collision enter"));

  // The floor spans x from 4 to 8 with its top also at 0, so the character lands as before, now
  // clear of the backdrop, which ends at x = 2.
  kid->transform().set_position({6, 0.6f, 0});  // onto the floor: leaves the backdrop
  h.advance(0.5);
  EXPECT_EQ(kid->get_component<game::characterbg_script>(), nullptr);
  EXPECT_TRUE(h.log().contains("collision exit"));
  EXPECT_EQ(h.log().count(engine::log::Level::info, "collision enter"), 1);  // the floor's contact was ignored
}

}  // namespace
