// Contact reactions of props, driven by real pointer input and the real physics in the test room.

#include <set>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/interaction/AnimateOnTouch.h"
#include "game/interaction/Barbecue.h"
#include "game/interaction/Cart.h"
#include "game/interaction/Clock.h"
#include "game/interaction/Coffee.h"
#include "game/interaction/DustBrush.h"
#include "game/interaction/Hair.h"
#include "game/interaction/KeepInsideZone.h"
#include "game/interaction/RestingPlace.h"
#include "game/panel/characterbg_script.h"
#include "RoomFixture.h"

namespace interaction_test {
namespace {

using engine::SceneObject;

// Tells the poses apart by child index; the tests below use child 1 for sitting and child 2 for
// standing.
bool shown(const SceneObject* o, int child) { return o->transform().child(child)->active_self(); }
bool trigger(const SceneObject* o) { return o->get<engine::BoxCollider2D>().is_trigger(); }
float gravity(const SceneObject* o) { return o->get<engine::Rigidbody2D>().gravity_scale(); }

// A static box of the room with one reaction on it.
template <class Reaction>
Reaction& prop(SceneObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size, bool is_trigger) {
  // Size, position and collider are set before the reaction is added, so the reaction joins an
  // object that already has its collider. The returned reference belongs to that object and ends
  // with it; callers reach the object itself through object().
  auto* o = SceneObject::create(name, parent);
  o->transform().set_size(size);
  o->transform().set_local_position({at, 0.f});
  o->add_component<engine::BoxCollider2D>().set_trigger(is_trigger);
  return o->add_component<Reaction>();
}

class ReactionsTest : public RoomTest {};

// Each case drops one character from above a seat at x 0 and waits 1.5 s for the fall. The last
// case repeats the first with characterbg_script added, and that alone changes the expected pose
// from 1 to 2.
TEST_F(ReactionsTest, ACharacterLandingOnASeatTakesItsPoseUnlessItStillBelongsToThePanel) {
  struct Case {
    const char* seat;
    glm::vec2 at;
    bool panel;
    int pose;  // the one pose shown afterwards
  };
  // The marked one is not seated; at rest it stands like any character let go in the room.
  for (Case c : {Case{"chair", {0, -270}, false, 1}, Case{"stand_spot", {0, -390}, false, 2},
                 Case{"patient_chair", {0, -260}, false, 1}, Case{"chair", {0, -270}, true, 2}}) {
    SCOPED_TRACE(std::string(c.seat) + (c.panel ? " (panel)" : ""));
    SceneObject* seat = place(c.seat, c.at);
    SceneObject* kid = place("character", {-600, -294});
    if (c.panel) kid->add_component<game::characterbg_script>();
    SceneObject* sit = kid->transform().child(1);
    // With one part switched off beforehand, finding both on at the end proves that the patient
    // chair turned them on. For the other seats the same two parts must both be off.
    sit->transform().child(0)->set_active(false);  // the patient chair brings both parts back
    h.frames(10);
    carry(kid, {0, -100});
    h.advance(1.5);
    // All three children are checked, not just the expected one, so two poses showing at once
    // would fail. For pose 1 the flags must read false, true, false.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown(kid, i), i == c.pose) << "pose " << i;
    }
    if (!c.panel) {
      EXPECT_EQ(kid->transform().local_scale(), glm::vec3(0.6f, 0.6f, 0.6f));
    }
    // The case is recognised by the name of the placed object, which differs from the
    // "patient_chair" it is placed by. The spelling must match exactly: with another name, patient
    // would be false and both expectations below would turn round.
    const bool patient = seat->name() == "PationtChair";
    EXPECT_EQ(shown(sit, 0), patient);
    EXPECT_EQ(shown(sit, 1), patient);
    // Every case uses x 0 for its seat, so the old seat and character must be gone before the next
    // pair is placed.
    engine::destroy(seat);
    engine::destroy(kid);
    h.frame();
  }
}

TEST_F(ReactionsTest, AHolderSnapsAnItemInTiltedAndHalfSizeAndGivesItBackWhenItLeaves) {
  SceneObject* holder = place("holder", {0, -100});
  SceneObject* thing = item("Spoon", {-500, -375}, {120, 90}, "Item");
  h.frames(5);
  // The item is let go 200 above the holder and reaches it by falling, so the snap is tested
  // through contact and not by placing it there.
  carry(thing, {0, 100});
  h.advance(1.0);
  EXPECT_TRUE(h.log().contains("hold"));
  EXPECT_NEAR(canvas_of(thing).x, canvas_of(holder).x, 0.1f);
  EXPECT_NEAR(canvas_of(thing).y, canvas_of(holder).y, 0.1f);
  EXPECT_EQ(thing->transform().local_scale(), glm::vec3(0.5f, 0.5f, 1.f));
  EXPECT_FLOAT_EQ(thing->transform().local_euler_angles().z, -45.f);
  EXPECT_FLOAT_EQ(gravity(thing), 0.f);
  // It comes to rest in the holder rather than being pulled back into it every step.
  const int holds = logged("hold");
  h.advance(1.0);
  EXPECT_EQ(logged("hold"), holds);
  EXPECT_NEAR(canvas_of(thing).y, canvas_of(holder).y, 0.1f);

  // Scale, turn and gravity are checked straight after the carry, with no extra time, so leaving
  // the holder must already have restored them. Only the fall needs the 1.5 s; the item began at y
  // -375, which leaves the limit of -300 some slack.
  carry(thing, {500, 100});
  EXPECT_EQ(thing->transform().local_scale(), glm::vec3(1.f));
  EXPECT_FLOAT_EQ(thing->transform().local_euler_angles().z, 0.f);
  EXPECT_FLOAT_EQ(gravity(thing), 1.f);
  h.advance(1.5);
  EXPECT_LT(canvas_of(thing).y, -300.f);  // falls to the floor again
}

TEST_F(ReactionsTest, AMaskDroppedOnItsPlaceSnapsOntoItAndStays) {
  // A local called place would hide the fixture's place(), which the next line still needs.
  SceneObject* place_of_mask = place("mask_place", {400, -100});
  SceneObject* mask = place("mask", {-400, -365});
  h.frames(5);
  carry(mask, {400, 100});
  h.advance(1.5);
  EXPECT_TRUE(h.log().contains("mask"));
  EXPECT_EQ(mask->parent(), place_of_mask);
  EXPECT_NEAR(canvas_of(mask).y, -100.f, 0.1f);
  EXPECT_FLOAT_EQ(gravity(mask), 0.f);
  const int snaps = logged("mask");  // it rests there instead of being pulled back every step
  h.advance(1.0);
  EXPECT_EQ(logged("mask"), snaps);
}

// The two cases differ only in the object's name, so the name decides where the item goes among
// its new siblings. Tray and Pot hold indexes 0 and 1, so the box gets 0 when it goes first and 2
// when it goes last.
TEST_F(ReactionsTest, ASafeKeepsWhatLandsOnItFloatingInsideBehindOrInFrontOfItsSiblings) {
  struct Case {
    const char* name;
    bool first;
  };
  for (Case c : {Case{"ovenCollider", true}, Case{"Safe", false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* inside = SceneObject::create("Inside", props());
    SceneObject::create("Tray", inside);
    SceneObject::create("Pot", inside);
    auto& safe = prop<game::KeepInsideZone>(props(), c.name, {0, -200}, {300, 40}, false);
    // The parent has to be set before the box is created and time runs, because the box is moved
    // under it on landing.
    safe.room3SafeParent = inside;
    SceneObject* box = item("Box", {0, 0});
    h.advance(1.0);
    ASSERT_EQ(box->parent(), inside);
    EXPECT_EQ(box->transform().sibling_index(), c.first ? 0 : 2);
    EXPECT_EQ(box->transform().local_scale(), glm::vec3(0.7f));
    const float y = canvas_of(box).y;
    // The state is read after every frame because a single look at the end could miss a box that
    // switches back and forth. ASSERT stops at the first bad frame and the message gives its
    // number.
    for (int i = 0; i < 30; ++i) {  // held: it neither falls through nor turns solid again, at any step
      h.frame();
      ASSERT_TRUE(trigger(box)) << "frame " << i;
      ASSERT_FLOAT_EQ(gravity(box), 0.f) << "frame " << i;
    }
    EXPECT_NEAR(canvas_of(box).y, y, 0.5f);
    EXPECT_EQ(box->parent(), inside);
    engine::destroy(inside);
    engine::destroy(&safe.object());
    h.frame();
  }
}

TEST_F(ReactionsTest, TheCartRollsRightThenLeftCarryingItsLoadAndCannotBePressedWhileRolling) {
  SceneObject* cart = place("cart", {-300, -320});
  SceneObject* box = item("Box", {-300, -100});
  h.advance(1.0);
  ASSERT_EQ(box->parent(), h.find("Load"));
  EXPECT_EQ(box->transform().sibling_index(), 0);
  EXPECT_TRUE(trigger(box));
  EXPECT_EQ(box->transform().local_scale(), glm::vec3(0.7f));
  const float x0 = canvas_of(cart).x;
  // The offset between box and cart is kept so that the ride can be checked later without knowing
  // where on the cart the box came to rest.
  const float box_dx = canvas_of(box).x - x0;

  // The tap lands 80 to the left of the cart's centre (-300 - 80 = -380). Later taps work out the
  // same spot from the cart's current x, since the cart has moved by then.
  h.tap(screen({-380, -340}));
  EXPECT_TRUE(cart->get<game::Cart>().isMoving);
  EXPECT_FALSE(cart->get<engine::BoxCollider2D>().enabled());
  h.advance(0.4);
  // This comes 0.4 s into the roll, while the collider is off. A tap that counted would upset the
  // distance checked below; without one the cart has stopped by 0.4 + 0.8 = 1.2 s.
  h.tap(screen({canvas_of(cart).x - 80, -340}));  // on the rolling cart: nothing happens
  h.advance(0.8);
  EXPECT_FALSE(cart->get<game::Cart>().isMoving);
  EXPECT_TRUE(cart->get<engine::BoxCollider2D>().enabled());
  // One world unit is 108 canvas units here, so 3 units make 324.
  EXPECT_NEAR(canvas_of(cart).x - x0, 324.f, 8.f);  // about 3 world units to the right
  EXPECT_NEAR(canvas_of(box).x - canvas_of(cart).x, box_dx, 0.5f);  // the load rode along

  h.tap(screen({canvas_of(cart).x - 80, -340}));
  h.advance(1.2);
  EXPECT_NEAR(canvas_of(cart).x, x0, 8.f);  // and back to the left
}

TEST_F(ReactionsTest, TheCoffeeMachineTakesTheCupUnderItsSpoutAndFillsItThreeSecondsAfterATap) {
  // The updater is what the machine's progress is reported to; without it the "towards" line is
  // not logged, as the next test shows.
  add_updater();
  SceneObject* machine = place("coffee_machine", {-500, -270});
  auto& coffee = machine->get<game::Coffee>();
  SceneObject* cup = place("cup", {-500, -300});  // just above the tray
  h.advance(0.5);
  ASSERT_EQ(cup->parent(), machine);
  EXPECT_EQ(coffee.Cup.get(), &cup->get<engine::ui::Image>());
  carry(cup, {0, -100});  // take it away, then bring it back onto the tray
  h.advance(1.0);
  ASSERT_EQ(cup->parent(), items());
  carry(cup, {-500, -300});
  h.advance(0.5);
  ASSERT_EQ(cup->parent(), machine);
  EXPECT_EQ(cup->transform().sibling_index(), 0);
  EXPECT_EQ(cup->transform().local_scale(), glm::vec3(0.7f, 0.7f, 0.5f));
  auto& image = cup->get<engine::ui::Image>();
  EXPECT_EQ(coffee.Cup.get(), &image);
  // The cup is made full by hand first, so that the change to EmptyCup on the tap can be seen. A
  // cup that was empty already would pass that check even if the tap did nothing.
  image.sprite = coffee.FillCup;

  h.tap(screen_of(machine));
  EXPECT_EQ(logged("Coffee: 50 towards \"tea\""), 1);
  EXPECT_TRUE(coffee.Tea->active_self());
  EXPECT_EQ(image.sprite, coffee.EmptyCup);
  EXPECT_TRUE(coffee.Tea->get<engine::Animation>().is_playing());
  // The two waits bracket the three seconds: still empty after 2.9 s, full after 2.9 + 0.2 = 3.1
  // s.
  h.advance(2.9);
  EXPECT_EQ(image.sprite, coffee.EmptyCup);
  h.advance(0.2);
  EXPECT_EQ(image.sprite, coffee.FillCup);
  EXPECT_FALSE(coffee.Tea->active_self());
}

TEST_F(ReactionsTest, WithoutACupTheMachinePoursIntoNothingAndStopsAgain) {
  SceneObject* machine = place("coffee_machine", {-500, -270});
  h.frames(10);
  auto& coffee = machine->get<game::Coffee>();
  h.tap(screen_of(machine));
  EXPECT_TRUE(coffee.Tea->active_self());
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "no cup has reached the machine"));
  EXPECT_EQ(logged("towards"), 0);  // no updater in this room: nothing to report to
  h.advance(3.1);
  EXPECT_FALSE(coffee.Tea->active_self());
}

TEST_F(ReactionsTest, TheBarbecueSmokesWhileAnyFoodLiesOnIt) {
  SceneObject* grill = place("barbecue", {500, -290});
  // Smoke is judged by whether find() returns it, so it is looked up anew for each check; this
  // first result is null and stays null.
  SceneObject* smoke = h.find("Smoke");
  // The pieces lie side by side: 440 + 50 = 490 and 560 - 50 = 510 leave a gap of 20 around the
  // grill's centre at 500, so both can touch the grill.
  SceneObject* sausage = item("Sausage", {440, -150}, {100, 60}, "food");
  SceneObject* cake = item("Cake", {560, -150}, {100, 60}, "food");
  EXPECT_FALSE(smoke);
  h.advance(1.0);
  auto& bbq = grill->get<game::Barbecue>();
  EXPECT_EQ(bbq.counter, 2);
  EXPECT_TRUE(h.find("Smoke"));
  carry(sausage, {-300, 0});
  h.frames(3);
  EXPECT_EQ(bbq.counter, 1);
  EXPECT_TRUE(h.find("Smoke"));  // one piece still on the grill
  carry(cake, {-100, 0});
  h.frames(3);
  EXPECT_EQ(bbq.counter, 0);
  EXPECT_FALSE(h.find("Smoke"));
}

TEST_F(ReactionsTest, EachVacuumPassCountsTowardsCleanAndFadesTheDustFaster) {
  add_updater();
  SceneObject* dust = place("dust", {0, -385});
  SceneObject* vacuum = place("vacuum_cleaner", {-600, -290});
  auto* hum_object = SceneObject::create("dust (1)3fr");
  auto& hum = hum_object->add_component<engine::AudioSource>();
  hum.set_clip("sounds/vacuum.ogg");
  // A looping clip does not end by itself, so silence at the end of the test means that something
  // stopped it.
  hum.set_loop(true);
  hum.play();
  h.frames(10);
  auto& image = dust->get<engine::ui::Image>();

  carry(vacuum, {600, -290}, 0.2);
  EXPECT_EQ(logged("Dust: 50 towards \"clean\""), 1);
  const float a1 = image.color.a;
  h.advance(0.2);
  // The tolerance allows for one 0.1 step more or less, depending on where the sample falls
  // between two steps.
  EXPECT_NEAR(a1 - image.color.a, 0.2f, 0.11f);  // one fade: 0.1 every 0.1 s
  EXPECT_TRUE(hum.is_playing());

  carry(vacuum, {-600, -290}, 0.2);
  EXPECT_EQ(logged("Dust: 50 towards \"clean\""), 2);
  const float a2 = image.color.a;
  // The drop measured next may be as small as 0.4 - 0.11 = 0.29, so at least that much alpha must
  // be left. With less, the fade would hit zero early and the difference would say nothing about
  // its speed.
  ASSERT_GT(a2, 0.3f);
  h.advance(0.2);
  EXPECT_NEAR(a2 - image.color.a, 0.4f, 0.11f);  // two fades at once
  h.advance(1.0);
  EXPECT_FLOAT_EQ(image.color.a, 0.f);
  EXPECT_FALSE(hum.is_playing());  // quiet once the dust is nearly gone
}

TEST_F(ReactionsTest, TheClockStartsWithOneAchievementStepAndStopsOnTheSecondTap) {
  add_updater();
  SceneObject* clock = place("clock", {600, 200});
  h.frame();
  SceneObject* minute = h.find("MinuteNeedle");
  SceneObject* hour = h.find("HoursNeedle");
  auto& tick = clock->get<engine::AudioSource>();
  h.tap(screen_of(clock));
  EXPECT_TRUE(clock->get<game::Clock>().isActive);
  EXPECT_EQ(logged("Clock: 50 towards \"clock\""), 1);
  EXPECT_TRUE(tick.is_playing());
  float m = minute->transform().local_euler_angles().z, hr = hour->transform().local_euler_angles().z;
  h.frames(10);
  EXPECT_NEAR(minute->transform().local_euler_angles().z - m, -5.f, 1e-3f);  // half a degree a frame
  EXPECT_NEAR(hour->transform().local_euler_angles().z - hr, -2.5f, 1e-3f);

  h.tap(screen_of(clock));
  EXPECT_FALSE(clock->get<game::Clock>().isActive);
  // The count is still 1 from the first tap: stopping the clock must not report a second step.
  EXPECT_EQ(logged("Clock: 50 towards \"clock\""), 1);
  EXPECT_FALSE(tick.is_playing());
  // The needle kept turning until the second tap, so its angle is read again before checking that
  // it stands still.
  m = minute->transform().local_euler_angles().z;
  h.frames(10);
  EXPECT_FLOAT_EQ(minute->transform().local_euler_angles().z, m);
}

TEST_F(ReactionsTest, TheBinSwallowsWhatFallsIntoIt) {
  SceneObject* bin = place("bin", {300, -310});
  // The bin destroys the box during the test. The Ref turns false when that happens, while a plain
  // pointer would be left dangling and could not be tested.
  engine::Ref<SceneObject> box = item("Box", {-300, -375});
  h.frames(5);
  carry(box.get(), {300, -100});
  h.advance(1.0);
  EXPECT_FALSE(box);
  EXPECT_TRUE(bin->get<engine::AudioSource>().is_playing());
}

// The bubbles and the gift mark must end with their images enabled, the dust with its images
// disabled. An empty tool name means that the brush is built here from an item instead of being
// placed.
TEST_F(ReactionsTest, ToolsShowOrSweepAwayWhatTheyArePassedOver) {
  struct Case {
    const char* tool;
    const char* target;
    bool shown_after;
  };
  for (Case c : {Case{"hair_brush", "bubbles", true}, Case{"stamp", "gift_mark", true}, Case{"", "dust", false}}) {
    SCOPED_TRACE(c.target);
    SceneObject* target = place(c.target, {0, -300});
    SceneObject* tool = nullptr;
    if (*c.tool) {
      tool = place(c.tool, {-600, -370});
    } else {
      tool = item("DustBrush", {-600, -375}, {160, 60}, "DustBrush");
      tool->add_component<game::DustBrush>();
    }
    h.frames(5);
    h.drag(screen_of(tool), screen({600, -300}), 0.5);  // sweeps across the target
    const auto images = target->get_components_in_children<engine::ui::Image>(true);
    // Without this check a target with no images would skip the loop below and pass untested.
    ASSERT_FALSE(images.empty());
    for (auto* image : images) {
      EXPECT_EQ(image->enabled(), c.shown_after) << image->object().name();
    }
    engine::destroy(target);
    engine::destroy(tool);
    h.frame();
  }
}

TEST_F(ReactionsTest, ARestingPlaceStopsWhatFallsIntoItAndANeedlePlaysItsAnimationOnContact) {
  prop<game::RestingPlace>(props(), "Rest", {-400, 0}, {300, 100}, true);
  SceneObject* falling = item("Falling", {-400, 250});
  auto& needle = prop<game::AnimateOnTouch>(props(), "Needle", {400, -200}, {300, 40}, false);
  SceneObject::create("Base", &needle.object());
  auto& pulse = SceneObject::create("Pulse", &needle.object())->add_component<engine::Animation>();
  // Automatic play is turned off before the clip is set, so the animation can only be running
  // because the weight touched the needle.
  pulse.play_automatically = false;
  pulse.clip = engine::ClipAsset::load("clips/pulse.json");
  item("Weight", {400, -120});
  h.advance(0.4);
  EXPECT_TRUE(pulse.is_playing());
  h.advance(0.6);
  const float y = canvas_of(falling).y;
  // The zone is 100 high around y 0, so its top edge is at 50. A centre between 50 and 95 means
  // the item was caught at that edge and did not sink to the middle.
  EXPECT_LT(y, 50.f + 45.f);  // stopped as soon as it reached the resting place
  EXPECT_GT(y, 50.f);
  EXPECT_FLOAT_EQ(gravity(falling), 0.f);
  h.advance(1.0);
  EXPECT_NEAR(canvas_of(falling).y, y, 0.5f);
}

TEST_F(ReactionsTest, HairChangesToOneOfItsStylesAtRandom) {
  auto* o = SceneObject::create("Hair", props());
  auto& image = o->add_component<engine::ui::Image>();
  auto& hair = o->add_component<game::Hair>();
  // The list is still empty here, so the call must warn and return instead of picking a style.
  hair.ChangeHair();
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "no hair styles"));
  for (const char* s : {"art/props/cup_empty.svg", "art/props/cup_full.svg", "art/props/gift_ball.svg"}) {
    image.set_sprite_path(s);
    hair.Hairs.push_back(image.sprite);
  }
  std::set<std::string> seen;
  // If the picks are even and independent, 30 of them miss one of the three styles with a chance
  // of about 3 * (2/3)^30, or 1 in 60,000.
  for (int i = 0; i < 30; ++i) {
    hair.ChangeHair();
    seen.insert(image.sprite.path());
  }
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace interaction_test
