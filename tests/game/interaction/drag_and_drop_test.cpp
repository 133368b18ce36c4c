// The room-wide drag-and-drop controller and the touch queries, with real pointer input and physics.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/interaction/TouchQueries.h"
#include "RoomFixture.h"

namespace interaction_test {
namespace {

using engine::SceneObject;

bool trigger(const SceneObject* o) { return o->get<engine::BoxCollider2D>().is_trigger(); }

class DragAndDropTest : public RoomTest {};

// Follows one whole carry: the press misses, the slide onto the mask picks it up, further moves
// carry it and the release lets it fall. Canvas points are pixels from the screen centre and 108
// of them make one world unit, hence the divisions by 108.
TEST_F(DragAndDropTest, APressThatSlidesOntoAnItemPicksItUpWhereItIsAndCarriesItAtThatOffset) {
  SceneObject* mask = place("mask", {300, -365});
  h.frames(10);
  const glm::vec3 rest = mask->transform().position();

  h.press(screen({300, 200}));  // empty space above the mask
  EXPECT_FALSE(controller().draggingItem);
  h.move(screen({330, -350}));  // onto the mask, off its centre
  ASSERT_TRUE(controller().draggingItem);
  EXPECT_EQ(controller().draggedObject.get(), mask);
  EXPECT_NEAR(mask->transform().position().x, rest.x, 1e-3f);  // it does not jump to the finger
  EXPECT_NEAR(mask->transform().position().y, rest.y, 1e-3f);
  // The offset is the item's position minus the finger's. The finger is at (330, -350) / 108 =
  // (3.06, -3.24), so subtracting the negative y turns into adding 350 / 108.
  EXPECT_NEAR(controller().touchOffset.x, rest.x - 330.f / 108.f, 1e-3f);
  EXPECT_NEAR(controller().touchOffset.y, rest.y + 350.f / 108.f, 1e-3f);
  EXPECT_EQ(mask->parent(), items());
  // As the last child of Items, the carried item is drawn in front of its siblings there.
  EXPECT_EQ(mask->transform().sibling_index(), items()->transform().child_count() - 1);
  EXPECT_TRUE(trigger(mask));

  h.move(screen({530, -150}));
  h.move(screen({530, -150}));
  // The finger went 200 pixels right and 200 up from the pick-up point, so the mask must be 200 /
  // 108 = 1.85 units from its resting place on both axes.
  EXPECT_NEAR(mask->transform().position().x, rest.x + 200.f / 108.f, 1e-3f);
  EXPECT_NEAR(mask->transform().position().y, rest.y + 200.f / 108.f, 1e-3f);
  EXPECT_FLOAT_EQ(mask->transform().position().z, 0.f);
  EXPECT_FALSE(controller().CurrentScroll->horizontal);  // the panel does not scroll along

  h.release(screen({530, -150}));
  EXPECT_FALSE(controller().draggingItem);
  EXPECT_EQ(controller().draggedObject.get(), nullptr);
  EXPECT_FLOAT_EQ(mask->transform().local_position().z, 1.f);
  EXPECT_EQ(mask->transform().local_euler_angles(), glm::vec3(0.f));
  EXPECT_FALSE(trigger(mask));
  EXPECT_TRUE(controller().CurrentScroll->horizontal);
  EXPECT_TRUE(controller().dropSound->is_playing());
  EXPECT_EQ(mask->parent(), items());  // it stays under the common parent
  h.advance(1.5);
  EXPECT_NEAR(canvas_of(mask).y, -365.f, 3.f);  // fell back onto the floor
}

TEST_F(DragAndDropTest, ASurfaceOrPanelBackdropAsFirstHitBlocksThePickUp) {
  for (const char* tag : {"surface", "char_bg"}) {
    SCOPED_TRACE(tag);
    SceneObject* mask = place("mask", {-300, -365});
    h.frames(5);
    // Drawn in front of the mask (the last child of the canvas), so the ray meets it first.
    SceneObject* cover = SceneObject::create(std::string("Cover ") + tag, h.find("Canvas"));
    cover->set_tag(tag);
    cover->transform().set_size({400, 300});
    cover->transform().set_local_position({-300, -365, 0});
    // The picture does not take part in UI raycasts, so what stops the pick-up is the collider
    // with its tag.
    cover->add_component<engine::ui::Image>().raycast_target = false;
    cover->add_component<engine::BoxCollider2D>();
    h.press(screen_of(mask));
    h.move(screen_of(mask));
    EXPECT_FALSE(controller().draggingItem);
    EXPECT_EQ(mask->parent(), props());
    h.release(screen_of(mask));

    engine::destroy(cover);
    // One frame lets the destroyed cover leave the scene before the next press; the mask is
    // cleared the same way, so that the next tag starts with a fresh one.
    h.frame();
    h.press(screen_of(mask));  // the same press without the cover takes the mask
    EXPECT_TRUE(controller().draggingItem);
    h.release(screen_of(mask));
    engine::destroy(mask);
    h.frame();
  }
}

TEST_F(DragAndDropTest, ReleasingWithNothingCarriedOnlyLetsThePanelScrollAgain) {
  SceneObject* mask = place("mask", {0, -365});
  h.frames(10);
  const glm::vec3 rest = mask->transform().position();
  // Scrolling is switched off by hand and no finger is down: a single idle frame must switch it on
  // again, without a drop sound and without touching the mask.
  controller().CurrentScroll->horizontal = false;
  h.frame();
  EXPECT_TRUE(controller().CurrentScroll->horizontal);
  EXPECT_FALSE(controller().dropSound->is_playing());
  EXPECT_EQ(mask->parent(), props());
  EXPECT_NEAR(mask->transform().position().y, rest.y, 1e-3f);
}

TEST_F(DragAndDropTest, CharactersGoToScaleSixTenthsEverythingElseToOneAndZIsZeroWhileCarried) {
  struct Case {
    const char* prefab;
    glm::vec3 scene_scale;
    glm::vec3 expected;
  };
  // Both start at a scale other than the expected one, so an unchanged scale fails: the character
  // goes from 1 to 0.6 and the mask from 2 to 1.
  for (Case c : {Case{"character", {1.f, 1.f, 1.f}, {0.6f, 0.6f, 1.f}}, Case{"mask", {2.f, 2.f, 2.f}, {1.f, 1.f, 1.f}}}) {
    SCOPED_TRACE(c.prefab);
    SceneObject* o = place(c.prefab, {-600, 0});
    o->transform().set_local_scale(c.scene_scale);
    // Without gravity the object hangs still in mid-air until it is pressed. The carry puts the
    // gravity scale back to 1, which is checked below.
    o->get<engine::Rigidbody2D>().set_gravity_scale(0);
    h.frame();
    h.press(screen_of(o));
    ASSERT_TRUE(controller().draggingItem);
    EXPECT_EQ(o->transform().local_scale(), c.expected);
    h.move(screen({-400, 100}));
    EXPECT_FLOAT_EQ(o->transform().position().z, 0.f);
    EXPECT_FLOAT_EQ(o->get<engine::Rigidbody2D>().gravity_scale(), 1.f);
    h.release(screen({-400, 100}));
    EXPECT_EQ(o->transform().local_scale(), c.expected);
    EXPECT_FLOAT_EQ(o->transform().local_position().z, 1.f);
    engine::destroy(o);
    h.frame();
  }
}

TEST_F(DragAndDropTest, ACarriedCharacterShowsItsCarriedPoseAsATrigger) {
  SceneObject* kid = place("character", {-600, -294});
  h.frames(10);
  ASSERT_TRUE(kid->transform().child(2)->active_self());  // standing in the scene
  h.press(screen_of(kid));
  h.move(screen({-300, 0}));
  // The children are poses and one of them is shown while carried: child 2 stands in the scene,
  // child 0 is the carried one.
  EXPECT_TRUE(kid->transform().child(0)->active_self());
  EXPECT_FALSE(kid->transform().child(1)->active_self());
  EXPECT_FALSE(kid->transform().child(2)->active_self());
  EXPECT_TRUE(trigger(kid));
  h.release(screen({-300, 0}));
  EXPECT_FALSE(trigger(kid));
}

TEST_F(DragAndDropTest, ACarGoesOnPassingThroughAfterItsDropEverythingElseTurnsSolid) {
  SceneObject* car = item("Car", {-200, -375}, {160, 90}, "car");
  SceneObject* box = item("Box", {200, -375});
  h.frames(5);
  // With the car first, the box's carry also shows that a draggedObject left set does not block
  // the next pick-up; the box's own drop clears it.
  carry(car, {-200, 100});
  EXPECT_TRUE(trigger(car));
  EXPECT_EQ(controller().draggedObject.get(), car);  // the drop ends before the controller lets go
  carry(box, {200, 100});
  EXPECT_FALSE(trigger(box));
  EXPECT_EQ(controller().draggedObject.get(), nullptr);
}

TEST_F(DragAndDropTest, TheBucketPlaysItsOwnSoundInsteadOfTheDropSound) {
  struct Case {
    const char* name;
    bool bucket;
  };
  for (Case c : {Case{"bucket", true}, Case{"Stamp", false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* o = place("stamp", {0, -340});
    // Both cases are the same prefab and differ by name alone, so it is the object's name that
    // selects the sound.
    o->set_name(c.name);
    h.frames(5);
    carry(o, {0, 0});
    EXPECT_EQ(controller().bucketSound->is_playing(), c.bucket);
    EXPECT_EQ(controller().dropSound->is_playing(), !c.bucket);
    EXPECT_TRUE(o->get<engine::AudioSource>().is_playing());  // its own sound as well
    engine::destroy(o);
    // A sound may outlast its case; left running, the bucket's would make the Stamp case fail.
    controller().bucketSound->stop();
    controller().dropSound->stop();
    h.frame();
  }
}

TEST_F(DragAndDropTest, AFailureInsideTheDropStillEndsTheCarrySoTheNextPressStartsAfresh) {
  SceneObject* first = item("First", {-300, -375});
  SceneObject* second = item("Second", {300, -375});
  h.frames(5);
  // With no drop sound, DropItem fails part of the way through. The carry has to end all the same,
  // or the second press could not take another item; making the collider solid comes after the
  // failing step and is skipped.
  controller().dropSound = nullptr;
  carry(first, {-300, 0});
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "DragAndDrop : DropItem()"));
  EXPECT_FALSE(controller().draggingItem);
  EXPECT_TRUE(trigger(first));  // the steps after the failure did not run
  h.press(screen_of(second));
  EXPECT_EQ(controller().draggedObject.get(), second);
  EXPECT_TRUE(controller().draggingItem);
}

TEST_F(DragAndDropTest, ACarriedBrushShowsTheBrushPictureUprightAndKeepsItAfterTheDrop) {
  SceneObject* brush = place("hair_brush", {0, -380});
  h.frames(5);
  h.press(screen_of(brush));
  h.move(screen({0, 0}));
  auto& image = brush->get<engine::ui::Image>();
  EXPECT_EQ(image.sprite, controller().brush);
  // The size changes along with the sprite, to the new picture's native size. The drop resets the
  // rotation from -90 to 0 but leaves the sprite.
  EXPECT_EQ(brush->transform().size(), controller().brush.native_size());
  EXPECT_FLOAT_EQ(brush->transform().local_euler_angles().z, -90.f);
  h.release(screen({0, 0}));
  EXPECT_EQ(brush->transform().local_euler_angles(), glm::vec3(0.f));
  EXPECT_EQ(image.sprite, controller().brush);
}

TEST_F(DragAndDropTest, ADroppedItemFallsFromRestHoweverLongItWasCarried) {
  SceneObject* box = item("Box", {0, -375});
  h.frames(5);
  h.press(screen_of(box));
  h.move(screen({0, 200}));
  // The body's gravity scale is 1 during a carry. Speed gathered over these 3 s would show right
  // after the release, so the velocity must be under 1 unit a second one frame later.
  h.advance(3.0);
  h.release(screen({0, 200}));
  h.frame();
  EXPECT_LT(glm::length(box->get<engine::Rigidbody2D>().velocity()), 1.f);
  // From canvas height 200 down to 0 is 200 / 108 = 1.85 units; a fall that began at rest must not
  // have covered that after about 0.3 s.
  h.advance(0.3);
  EXPECT_GT(canvas_of(box).y, 0.f);  // still on its way down, not thrown at the floor
}

TEST_F(DragAndDropTest, ScissorsAnimateAndTheDryerBlowsAndHumsOnlyWhileCarried) {
  SceneObject* scissors = item("Scessor", {-300, -375});
  auto& animator = scissors->add_component<engine::Animator>();
  animator.set_enabled(false);
  SceneObject* dryer = item("DryMachine", {300, -375});
  auto& fx = dryer->add_component<engine::ParticleSystem>();
  fx.play_on_awake = false;
  fx.stop();
  auto& hum = dryer->add_component<engine::AudioSource>();
  hum.set_clip("sounds/hair_dryer.ogg");
  hum.set_loop(true);
  h.frames(5);

  h.press(screen_of(scissors));
  EXPECT_TRUE(animator.enabled());
  h.release(screen_of(scissors));
  EXPECT_FALSE(animator.enabled());

  h.press(screen_of(dryer));
  EXPECT_TRUE(fx.is_emitting());
  EXPECT_TRUE(hum.is_playing());
  h.move(screen({300, 0}));
  h.release(screen({300, 0}));
  EXPECT_FALSE(fx.is_emitting());
  EXPECT_FALSE(hum.is_playing());
}

TEST_F(DragAndDropTest, TouchQueriesAnswerForOneFingerAndKeepTheLastSingleFingerPoint) {
  using engine::InputEvent;
  SceneObject* box = item("Box", {0, 0});
  box->get<engine::Rigidbody2D>().set_gravity_scale(0);
  h.frame();
  auto finger = [](InputEvent::Type t, long long id, glm::vec2 at) {
    engine::Input::inject(InputEvent::pointer(t, engine::PointerSource::touch, id, at));
  };
  finger(InputEvent::Type::pointer_down, 7, screen({0, 0}));
  h.frame();
  EXPECT_TRUE(game::TouchQueries::isClicked_2D(&box->get<engine::BoxCollider2D>()));
  EXPECT_TRUE(game::TouchQueries::status);
  const glm::vec2 one = game::TouchQueries::getPositionVector2();
  EXPECT_NEAR(one.x, 0.f, 1e-4f);
  EXPECT_NEAR(one.y, 0.f, 1e-4f);
  // 108 pixels right and 54 up is the world point (1, 0.5), the last one read while a single
  // finger is down.
  finger(InputEvent::Type::pointer_move, 7, screen({108, 54}));
  h.frame();
  EXPECT_FALSE(game::TouchQueries::isClicked_2D(&box->get<engine::BoxCollider2D>()));  // not its first frame
  EXPECT_EQ(game::TouchQueries::getTouched_Phase2D(0), engine::TouchPhase::moved);
  EXPECT_NEAR(game::TouchQueries::getPositionVector2().x, 1.f, 1e-4f);

  // The second finger lands in the same frame as the first moves to (400, 300), which would be
  // about (3.70, 2.78) in the world. With two fingers down that move is not taken up and the point
  // stays at (1, 0.5).
  finger(InputEvent::Type::pointer_down, 8, screen({-500, -300}));
  finger(InputEvent::Type::pointer_move, 7, screen({400, 300}));
  h.frame();
  EXPECT_FALSE(game::TouchQueries::isTouched());
  EXPECT_NEAR(game::TouchQueries::getPositionVector2().x, 1.f, 1e-4f);  // two fingers: the last single-finger point
  EXPECT_NEAR(game::TouchQueries::getPositionVector2().y, 0.5f, 1e-4f);
  EXPECT_EQ(game::TouchQueries::getCollider2DFromOverlapArea(box->get<engine::BoxCollider2D>(), -1),
            &box->get<engine::BoxCollider2D>());
}

}  // namespace
}  // namespace interaction_test
