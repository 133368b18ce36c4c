// The saloon as a child plays it: real scene, real pointer input through the input queue.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "SaloonFixture.h"
#include "PressableCheck.h"
#include "engine/anim/Animation.h"
#include "engine/app/InputScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/DragAndDrop.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rewards/AchivementUnlockNotification.h"
#include "game/rewards/NotificationPlacement.h"
#include "game/rewards/star_gotopos.h"

namespace {

using engine::SceneObject;

// An object with no screen point gives (-1, -1), so callers can do arithmetic on the result
// without unwrapping an optional.
glm::vec2 screen_of(const SceneObject& o) {
  auto p = engine::ui::screen_point_of(o);
  return p.value_or(glm::vec2(-1));
}

// The helpers keep no state of their own: each looks its objects up by name when called, so a
// result reflects the scene as it stands at that moment.
class SaloonChild : public SaloonScene {
 protected:
  game::DragAndDrop& controller() { return get("DragAndDrop").get<game::DragAndDrop>(); }
  int errors() const { return h.log().count(engine::log::Level::error); }
  // The room's rectangle in world units, from its centre and half its size at 108 size units per
  // world unit: a height of 1080 gives 5 units above and 5 below. The transform's scale is not
  // applied.
  engine::Bounds2D room() {
    const SceneObject& r = get("Room");
    const glm::vec3 c = r.transform().position();
    const glm::vec2 half = r.transform().size() * 0.5f / 108.f;
    return {glm::vec2(c) - half, glm::vec2(c) + half};
  }
  bool inside_room(const SceneObject& o) {
    // This compares the collider's bounds, not the picture's. The 0.01 slack lets an object touch
    // a wall without counting as outside.
    const engine::Bounds2D b = o.get<engine::BoxCollider2D>().bounds(), r = room();
    return b.min.x >= r.min.x - 0.01f && b.max.x <= r.max.x + 0.01f && b.min.y >= r.min.y - 0.01f && b.max.y <= r.max.y + 0.01f;
  }
  // A character taken out of the list into the room, at rest on the floor.
  SceneObject& character_in_room() {
    // The list has to be open before the character's screen point is read, because the drag starts
    // from that point. The drag goes straight up or down to y 800, and the three frames after it
    // let the release take effect before the toggle closes the list. The two seconds then cover
    // both the closing and the fall.
    open_list();
    SceneObject& kid = get("char1");
    const glm::vec2 at = screen_of(kid);
    h.drag(at, glm::vec2(at.x, 800.f), 0.5);
    h.frames(3);
    h.tap("CharacterToggle");
    h.advance(2.0);
    return kid;
  }
};

TEST_F(SaloonChild, NothingReportsProgressAtTheStartOrWhenTheListOpensOverTheScrolledRoom) {
  h.advance(6);
  // The test is for the key's presence, not its value, so even a stored progress of 0 would fail.
  EXPECT_FALSE(engine::Settings::has_key("clean"));
  scroll(true);
  // Taken after the scroll and before the list opens, so the comparison below measures what the
  // opening list did and nothing earlier.
  const glm::vec3 vacuum = get("VacumeCleaner").transform().position();
  open_list();
  h.advance(2);
  EXPECT_FALSE(engine::Settings::has_key("clean")) << "the open list shoved the vacuum cleaner onto dust";
  EXPECT_NEAR(glm::distance(get("VacumeCleaner").transform().position(), vacuum), 0.f, 0.01f);
  EXPECT_EQ(h.log().count(engine::log::Level::info, "trigger exit"), 0);
  EXPECT_EQ(errors(), 0);
}

TEST_F(SaloonChild, DoorFramesAndMouthZonesAreNeverCarried) {
  scroll(true);
  for (const char* name : {"Door1Col", "Door2Col", "Door3Col"}) {
    SCOPED_TRACE(name);
    SceneObject& col = get(name);
    const glm::vec3 placed = col.transform().local_position();
    const glm::vec2 at = screen_of(col);
    // Pressed on the door's sill, and slid onto it from the floor below; dragged up and let go.
    for (float from : {0.f, -120.f}) {
      h.press(engine::ScriptTarget(glm::vec2(at.x, at.y + from)));
      // Twelve steps of 25 px make 300 px. Starting at -120, the pointer crosses the collider's
      // point between steps 4 (-20) and 5 (+5) and ends 180 px above it, so the slide enters the
      // door frame with the button already down.
      for (int i = 1; i <= 12; ++i) h.move(engine::ScriptTarget(glm::vec2(at.x, at.y + from + 25.f * i)));
      h.release(engine::ScriptTarget(glm::vec2(at.x, at.y + from + 300.f)));
      h.frames(2);
      // Exact equality is meant here: something that is not carried has no reason to move even by
      // a rounding error.
      EXPECT_EQ(col.transform().local_position(), placed);
    }
    EXPECT_NE(controller().draggedObject.get(), &col);
  }
  EXPECT_EQ(errors(), 0) << "a blocking collider was taken for an item";
}

TEST_F(SaloonChild, ACharacterDroppedAtAnOpenDoorOrPushedOutComesBackIntoTheRoom) {
  scroll(true);
  // A Ref rather than a plain reference, so that a character destroyed during the drop shows up as
  // an empty Ref in the loop below instead of a dangling access.
  engine::Ref<SceneObject> kid = &character_in_room();
  // Dropped over the doorway and sill of an open door (its collider is solid while open).
  const glm::vec2 door = screen_of(get("Door1Col"));
  h.drag(screen_of(*kid), door + glm::vec2(20, 40), 1.0);
  // Checked after each of the 180 frames, about three seconds, so that a brief exit which is later
  // corrected still fails. The assertions stop at the first bad frame and name it.
  for (int i = 0; i < 180; ++i) {
    h.frame();
    ASSERT_TRUE(kid);
    ASSERT_TRUE(inside_room(*kid)) << "frame " << i;
  }
  // Whatever still gets out (here: teleported under the floor) is brought back, at rest.
  kid->transform().set_position({0.f, -30.f, 0.f});
  // The rescue has two frames to act, far too few for the character to return by any ordinary
  // movement from y -30.
  h.frames(2);
  EXPECT_TRUE(inside_room(*kid));
  EXPECT_TRUE(h.log().contains("'char1' was outside the room and is back in it"));
  EXPECT_EQ(errors(), 0);
}

TEST_F(SaloonChild, TheCarriedItemDrawsInFrontOfTheBarTheListAndTheButtons) {
  SceneObject& kid = character_in_room();
  const glm::vec2 from = screen_of(kid);
  h.press(engine::ScriptTarget(from));
  const glm::vec2 bar = screen_of(get("star_bar"));
  // The pointer travels in 20 equal parts, with i / 20 reaching exactly 1 at the bar. The button
  // stays down afterwards, because the drawing order below is that of an item still in the hand.
  for (int i = 1; i <= 20; ++i) h.move(engine::ScriptTarget(from + (bar - from) * (i / 20.f)));
  // An assertion rather than an expectation: if the press had not picked the character up, the
  // order checks would be about an item lying in the room.
  ASSERT_EQ(controller().draggedObject.get(), &kid);
  EXPECT_TRUE(engine::ui::drawn_above(kid, get("star_bar")));
  EXPECT_TRUE(engine::ui::drawn_above(kid, get("Slot5")));
  EXPECT_TRUE(engine::ui::drawn_above(kid, get("CharacterToggle")));
  h.release(engine::ScriptTarget(bar));
  h.frames(2);
  EXPECT_FALSE(engine::ui::drawn_above(kid, get("star_bar"))) << "a dropped item is back in the room";
}

TEST_F(SaloonChild, TheHolderHoldsTheCombAndTheBrushKeepsItsOwnPicture) {
  SceneObject& comb = get("Comb");
  EXPECT_TRUE(comb.compare_tag("Item"));
  EXPECT_FLOAT_EQ(comb.get<engine::Rigidbody2D>().gravity_scale(), 0.f);
  // Only x and y are compared, so the comb may sit at a different depth from its holder.
  EXPECT_LT(glm::distance(glm::vec2(comb.transform().position()), glm::vec2(get("BrushHolder").transform().position())), 0.01f);
  SceneObject& brush = get("HairBrush");
  const engine::Bounds2D b = brush.get<engine::BoxCollider2D>().bounds(), stand = get("standCol").get<engine::BoxCollider2D>().bounds();
  // The brush must be clear of the standing spot to the left, to the right or below. Lying wholly
  // above the spot is not accepted as clear.
  EXPECT_TRUE(b.max.x < stand.min.x || b.min.x > stand.max.x || b.max.y < stand.min.y) << "the brush blocks the standing spot";
  // The path and size are copied before the drag, so they still hold the old look when compared
  // after the brush has been carried and let go.
  const std::string look = brush.get<engine::ui::Image>().sprite.path();
  const glm::vec2 size = brush.transform().size();
  const glm::vec2 at = screen_of(brush);
  h.drag(at, at + glm::vec2(0, 300), 0.5);
  h.advance(1.0);
  EXPECT_EQ(brush.get<engine::ui::Image>().sprite.path(), look);
  EXPECT_EQ(brush.transform().size(), size);
}

TEST_F(SaloonChild, AnOpenAchievementsPanelTakesEveryPressAndDrag) {
  h.tap("AB");
  h.advance(3.5);
  SceneObject& brush = get("HairBrush");
  // The parent is compared as well as the position, since picking something up can move it to
  // another parent without shifting it on screen.
  SceneObject* parent = brush.parent();
  const glm::vec3 placed = brush.transform().position();
  const glm::vec2 at = screen_of(brush);
  h.drag(at, at + glm::vec2(300, 300), 0.6);
  h.advance(0.5);
  EXPECT_EQ(brush.parent(), parent);
  EXPECT_LT(glm::distance(brush.transform().position(), placed), 0.05f);
  // Aimed at the phone's screen point rather than its name, so the press is free to land on
  // whatever covers the phone there.
  h.tap(engine::ScriptTarget(screen_of(get("Phone"))));
  h.frames(2);
  EXPECT_FALSE(get("Receiver").get<engine::Animation>().is_playing()) << "a prop under the panel was pressed";
  EXPECT_EQ(errors(), 0);
}

TEST_F(SaloonChild, PressesInTheLetterboxBarsReachNothingAndScriptTargetsThereStopTheScript) {
  // The resting flying star waits off the frame's left edge, level with this point.
  const int counter = game::star_gotopos::counter;
  // Injected straight into the input queue, because a script refuses a target outside the frame,
  // as the cases below show. An x of -664 lies left of the frame's edge at 0. The release further
  // down uses the same pointer id, 7, so that this touch is ended.
  engine::Input::inject(engine::InputEvent::pointer(engine::InputEvent::Type::pointer_down, engine::PointerSource::touch, 7, {-664, 740}));
  h.frame();
  EXPECT_FALSE(engine::Input::get_mouse_button(0));
  engine::Input::inject(engine::InputEvent::pointer(engine::InputEvent::Type::pointer_up, engine::PointerSource::touch, 7, {-664, 740}));
  // Forty frames give a star set off by the press time to arrive. The counter is static, so it is
  // compared with its value from before the press rather than with zero.
  h.frames(40);
  EXPECT_EQ(game::star_gotopos::counter, counter);
  EXPECT_FALSE(h.log().contains("come in"));

  struct Case {
    const char* script;
    const char* says;
  };
  // Steps count from 1, so the passing wait makes the bad tap step 2. The drag starts inside the
  // frame but ends at y 1200, above the top at 1080. Door1 is a valid name, yet it is out of view
  // until the room is scrolled.
  for (const Case& c : {Case{R"([{"wait": 0}, {"tap": [-664, 740]}])", "step 2 {\"tap\":[-664,740]}: the target (-664, 740) lies outside"},
                        Case{R"([{"drag": [[100, 100], [100, 1200]]}])", "step 1"},
                        Case{R"([{"tap": "Door1"}])", "step 1 {\"tap\":\"Door1\"}: the target ("}}) {
    SCOPED_TRACE(c.script);
    std::string err;
    auto script = engine::InputScript::parse(c.script, err);
    ASSERT_TRUE(script) << err;
    // The script feeds its input before the frame that consumes it. Five rounds are a limit, so a
    // script that neither ends nor fails cannot hang the test.
    for (int i = 0; i < 5 && !script->done(); ++i) {
      script->before_frame();
      h.frame();
    }
    ASSERT_TRUE(script->failed());
    EXPECT_NE(script->error().find(c.says), std::string::npos) << script->error();
  }
}

TEST_F(SaloonChild, NotificationsHideNothingPressableAndKeepTheirOrder) {
  engine::Settings::set_float("tea", 250);  // a completed achievement: its Claim button shows
  h.tap("AB");
  h.advance(3.5);
  ASSERT_TRUE(get("ClaimButton").active_in_hierarchy() || h.find("ClaimButton"));
  game::AchievementUpdater& updater = **game::AchievementUpdater::Instance;
  SceneObject& note = updater.achivementUpdateNotification->object();
  // Three entries, clean, clock and clean, are added with no frame in between, so they have to be
  // shown one after another. The repeated name must not be merged with the first: three showings
  // are expected.
  for (int i = 0; i < 3; ++i) updater.Add(i == 1 ? "clock" : "clean", 50);
  int shown = 0;
  bool was = false;
  for (int f = 0; f < 60 * 8; ++f) {
    h.frame();
    const bool on = note.active_in_hierarchy();
    // A showing is counted when the object turns from inactive to active, so two notifications
    // count as two only if it is inactive for at least one frame between them.
    if (on && !was) {
      ++shown;
      const auto rect = game::screen_rect_of(note);
      ASSERT_TRUE(rect);
      // The notification itself is left out of the list, as it would otherwise overlap its own
      // rectangle.
      for (const game::ScreenRect& p : game::pressable_rects(&note))
        EXPECT_EQ(rect->overlap(p), 0.f) << "notification " << shown << " hides something pressable";
    }
    was = on;
  }
  EXPECT_EQ(shown, 3);
}

TEST_F(SaloonChild, EveryPropPressSoundsThroughItsOwnSource) {
  // The assertion inside leaves just this lambda, so a prop without a source fails under its own
  // name and the remaining props are still tried.
  const auto check = [&](const char* name) {
    SCOPED_TRACE(name);
    h.tap(name);
    h.frame();
    auto* source = get(name).get_component<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->is_playing());
  };
  for (const char* name : {"BathDoor23", "Door4", "tap", "Phone", "Coffee", "sink", "sink2", "Light", "HairMachine", "ChangeFrame1"})
    check(name);
  scroll(true);
  for (const char* name : {"Door1", "Door2", "Door3", "Light1", "Plant", "VacumeCleaner"}) check(name);
  EXPECT_EQ(errors(), 0);
}

TEST_F(SaloonChild, PressablesAreAtLeast96PxAndApartInEveryState) {
  testing_support::PressableExpectations check;
  // The panel's list buttons wait under its toggle until the panel opens.
  const testing_support::PressableRules closed{{"Back", "HomeButton", "star_bar", "AB", "CharacterToggle"},
                                               {"KidButton", "BabyButton"}};
  testing_support::PressableRules open;
  open.panel_open = true;
  const auto expect_clean = [&](const char* state, const testing_support::PressableRules& rules) {
    check.expect_clean(state, rules);
  };
  expect_clean("at the start", closed);
  // Each hidden star may come to any of its spots.
  for (const auto& [star, spots] : {std::pair{"HiddenStar1", "StarSpots1"}, std::pair{"HiddenStar2", "StarSpots2"}}) {
    SceneObject& s = get(star);
    const glm::vec3 was = s.transform().position();
    // Both scroll ends are tried at each spot, and the room is scrolled back afterwards so that
    // the next spot starts from the left end again.
    for (SceneObject* spot : get(spots).transform().children()) {
      s.transform().set_position(spot->transform().position());
      const std::string where = std::string(star) + " at " + spot->name();
      for (bool right : {false, true}) {
        if (right) scroll(true);
        expect_clean(where.c_str(), closed);
        if (right) scroll(false);
      }
    }
    // Put back where it was, so that the states checked further down do not depend on the last
    // spot tried.
    s.transform().set_position(was);
  }
  // From here the states build on each other: a door tapped once stays closed until it is tapped
  // again, as Door2 is below. Moving or removing a tap changes what the later checks look at.
  h.tap("BathDoor23");
  h.tap("Door4");
  h.frames(2);
  expect_clean("left doors closed", closed);
  scroll(true);
  expect_clean("scrolled right", closed);
  h.tap("Door1");
  h.tap("Door2");
  h.tap("Door3");
  h.frames(2);
  expect_clean("right doors closed", closed);
  h.tap("Door2");
  h.frames(2);
  expect_clean("door 2 open between closed doors", closed);
  h.tap("CharacterToggle");
  h.advance(1.6);
  expect_clean("category buttons out", open);
  h.tap("BabyButton");
  h.advance(0.8);
  expect_clean("babies' list open", open);
  h.tap("CharacterToggle");
  h.advance(1.6);
  engine::Settings::set_float("tea", 250);
  h.tap("AB");
  h.advance(3.5);
  expect_clean("achievements open with a Claim button", open);
  // This has to stay last, since the same checker has been passed through all the states above.
  check.expect_every_known_fault_seen();
}

TEST_F(SaloonChild, BothPosesOfEveryDoorStandOnItsSill) {
  const auto both_poses = [&](const char* name) {
    SCOPED_TRACE(name);
    SceneObject& door = get(name);
    // The door starts open, so its first rectangle is the open pose. It is held by value, which
    // keeps it unchanged when the tap swaps the pose.
    const game::ScreenRect open = *game::screen_rect_of(door);
    h.tap(name);
    h.frames(2);
    const game::ScreenRect closed = *game::screen_rect_of(door);
    EXPECT_NEAR(open.min.y, closed.min.y, 1.f) << "the closed door floats or sinks";
    EXPECT_NEAR(open.min.x, closed.min.x, 1.f) << "both poses hang on one hinge";
    // The closed pose must be the wider one, which also shows that the tap really changed the
    // picture; two identical poses would pass the two checks above.
    EXPECT_GT(closed.max.x - closed.min.x, open.max.x - open.min.x);
  };
  both_poses("BathDoor23");
  both_poses("Door4");
  scroll(true);
  for (const char* name : {"Door1", "Door2", "Door3"}) both_poses(name);
}

TEST_F(SaloonChild, TheLoadingScreenPromptsOnceTheBarIsFullAndSettled) {
  engine::SceneManager::load_scene("Loading_Saloon");
  h.frames(2);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), "Loading_Saloon");
  const double begin = engine::Time::unscaled_time();
  // -1 means not seen yet. Each time is recorded once, at the first frame that shows the event,
  // and an event that never comes leaves -1 behind and fails the checks after the loop.
  double full = -1, prompt = -1, room = -1;
  // Twenty seconds of frames is the limit; the expected course takes about 2.2 + 3 + 10 = 15.2 s.
  for (int f = 0; f < 60 * 20 && room < 0; ++f) {
    h.frame();
    const double t = engine::Time::unscaled_time() - begin;
    if (SceneObject* bar = h.find("Bar"); bar && full < 0 && bar->get<engine::ui::Image>().fill_amount() >= 1.f) full = t;
    if (SceneObject* p = h.find("Prompt"); p && prompt < 0) {
      prompt = t;
      EXPECT_TRUE(p->get<engine::Animation>().is_playing()) << "the prompt shows its animation from the first frame it can be tapped";
    }
    if (engine::SceneManager::active_scene_name() == "Saloon") room = t;
  }
  // 100 steps of 0.022 s once the load is read (a read still running makes the first steps small).
  EXPECT_GE(full, 2.15);
  // A step of 0.022 s is longer than one frame of 1/60 s, so waiting for whole frames would
  // stretch it to two, about 0.033 s, and 100 of those make 3.3 s. Staying under 2.7 s requires
  // the leftover time to be carried from step to step.
  EXPECT_LT(full, 2.7) << "one bar step per frame would take 3.3 s";
  EXPECT_NEAR(prompt, full + 3.0, 0.05);
  EXPECT_NEAR(room, prompt + 10.0, 0.05);
}

TEST_F(SaloonChild, SmallThingsLookRight) {
  // The phone's receiver rests upright after ringing.
  h.tap("Phone");
  // The check for the upright receiver needs the ringing to be over, and 2.2 seconds allows for
  // that.
  h.advance(2.2);
  EXPECT_FLOAT_EQ(get("Receiver").transform().local_euler_angles().z, 0.f);
  // The tea stream pours in front of the cup.
  h.tap("Coffee");
  h.frames(2);
  EXPECT_TRUE(engine::ui::drawn_above(get("TeaStream"), get("Cup")));
  // Music notes are big enough to see.
  h.tap("tap");
  h.frames(2);
  SceneObject* note = nullptr;
  // The notes are found by the start of their name, since rfind from position 0 matches there and
  // nowhere else. Returning false once one is found ends the walk at the first match.
  engine::World::get().for_each_active([&](SceneObject* o) {
    if (o->name().rfind("MusicNote", 0) == 0) note = o;
    return note == nullptr;
  });
  ASSERT_NE(note, nullptr);
  const auto r = game::screen_rect_of(*note);
  EXPECT_GE(r->max.x - r->min.x, 60.f);
  // The ad overlay's own objects are not in the layout memory.
  for (const char* key : {"xServiceOverlaySaloon", "xServiceOverlayCanvasSaloon", "xTestAdCloseSaloon", "xTestAdCloseDiscSaloon"})
    EXPECT_FALSE(engine::Settings::has_key(key)) << key;
}

}  // namespace
