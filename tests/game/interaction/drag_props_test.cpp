// Props with drag behaviours of their own (content/scenes/drag_props.json here).

#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/interaction/LiftWhileHeld.h"
#include "game/interaction/SwipeOutCopy.h"
#include "RoomFixture.h"

namespace interaction_test {
namespace {

using engine::SceneObject;

// Screen pixels of a world point (the camera looks at the origin, 108 pixels a unit).
glm::vec2 px(glm::vec2 world) { return world * 108.f + glm::vec2(960.f, 540.f); }

class DragPropsTest : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void SetUp() override {
    h.load_fixture(scene_text("drag_props.json"));
    h.frame();
  }
  glm::vec2 at(const char* name) { return glm::vec2(h.find(name)->transform().position()); }
  // A destroyed object can still be listed as a root until it is removed, so objects being
  // destroyed are not counted. Objects under a parent are not roots and do not count either.
  int roots_named(const std::string& name) {
    int n = 0;
    for (SceneObject* r : engine::World::get().roots(engine::ObjectSet::scene)) n += r->name() == name && !r->is_destroying();
    return n;
  }
};

TEST_F(DragPropsTest, FreeDragFollowsTheFingerAndSideDragOnlySideways) {
  struct Case {
    const char* name;
    bool follows_height;
    bool hides_cursor;
  };
  for (Case c : {Case{"Free", true, true}, Case{"Slider", false, false}}) {
    SCOPED_TRACE(c.name);
    const glm::vec2 start = at(c.name);
    h.press(px(start + glm::vec2(0.3f, 0.1f)));  // off its centre: the offset is kept
    h.move(px(start + glm::vec2(2.3f, 1.6f)));
    EXPECT_EQ(engine::Input::cursor_visible(), !c.hides_cursor);
    h.move(px(start + glm::vec2(2.3f, -1.9f)));
    h.release(px(start + glm::vec2(2.3f, -1.9f)));
    EXPECT_TRUE(engine::Input::cursor_visible());
    // The grip offset cancels out: the finger goes from start + (0.3, 0.1) to start + (2.3, -1.9),
    // so the free prop ends 2 right and 2 down. The sideways one keeps its height though the
    // finger went up and down.
    EXPECT_NEAR(at(c.name).x, start.x + 2.f, 1e-3f);
    EXPECT_NEAR(at(c.name).y, c.follows_height ? start.y - 2.f : start.y, 1e-3f);
  }
}

TEST_F(DragPropsTest, MarkingToolJumpsToEachTapAndMarksOnlyStrictlyInsideRct1) {
  struct Tap {
    glm::vec2 world;
    int marks_after;
  };
  // Inside; on the left edge x = 2; outside; inside again near the top.
  for (Tap t : {Tap{{3.f, 1.f}, 1}, Tap{{2.f, 1.f}, 1}, Tap{{1.5f, 1.f}, 1}, Tap{{2.5f, 1.5f}, 2}}) {
    h.tap(px(t.world));
    // The tool jumps to every tap, the ones that leave no mark included.
    EXPECT_NEAR(at("StampTool").x, t.world.x, 1e-3f);
    EXPECT_NEAR(at("StampTool").y, t.world.y, 1e-3f);
    // One root named Mark is the template, hence the 1 taken off. The expected numbers are running
    // totals: 1, 1, 1, then 2, so the edge and outside taps add nothing.
    EXPECT_EQ(roots_named("Mark") - 1, t.marks_after) << t.world.x << ", " << t.world.y;
  }
}

TEST_F(DragPropsTest, LiftWhileHeldHoldsThePropAboveTheFingerAndSpringsBackWhereverTheFingerLeaves) {
  SceneObject* lifter = h.find("Lifter");
  auto& look = lifter->get<engine::ui::SpriteRenderer>();
  const auto& draging = lifter->get<game::LiftWhileHeld>();
  const glm::vec3 start = lifter->transform().position();
  h.press(px({0.2f, -2.1f}));
  EXPECT_TRUE(draging.check);
  EXPECT_NEAR(lifter->transform().position().y, start.y + 1.f, 1e-3f);  // one unit above where the finger met it
  EXPECT_EQ(look.sprite, draging.spriteToChange[1]);
  EXPECT_EQ(look.sorting_order, 10);
  EXPECT_TRUE(h.find("Held"));
  EXPECT_FALSE(h.find("Resting"));
  h.move(px({-6.f, 3.f}));
  EXPECT_NEAR(lifter->transform().position().x, -6.f - 0.2f, 1e-3f);
  // The grip offset is (-0.2, 0.1), as the press at (0.2, -2.1) met a prop at (0, -2). The finger
  // at (-6, 3) plus the offset plus the lift of 1 gives (-6.2, 4.1).
  EXPECT_NEAR(lifter->transform().position().y, 3.f + 0.1f + 1.f, 1e-3f);
  h.release(px({-6.f, 3.f}));
  EXPECT_FALSE(draging.check);
  EXPECT_EQ(lifter->transform().position(), start);
  EXPECT_EQ(look.sprite, draging.spriteToChange[0]);
  EXPECT_EQ(look.sorting_order, 0);
  EXPECT_FALSE(h.find("Held"));
  EXPECT_TRUE(h.find("Resting"));

  // A touch the system takes away (the game loses focus) lets go too.
  h.press(px({0.2f, -2.1f}));
  h.move(px({4.f, 3.f}));
  ASSERT_TRUE(draging.check);
  // No release event is sent here; losing focus alone has to end the hold and take the prop back.
  h.focus(false);
  EXPECT_FALSE(draging.check);
  EXPECT_EQ(lifter->transform().position(), start);
}

TEST_F(DragPropsTest, LiftWhileHeldRejectsALookListThatIsNotAPair) {
  // The look is read at index 0 when resting and index 1 when held, so a list of one cannot serve.
  // The load reports this as a single problem naming the field.
  const auto r = engine::SceneLoader::build_text(
      R"([{"id": "p", "components": [{"type": "Draging", "spriteToChange": ["art/props/book_open.svg"]}]}])", "one look");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("spriteToChange"), std::string::npos);
}

TEST_F(DragPropsTest, ASwipePullsOutOneCopyThatReplacesTheNecklaceInsideTheZoneAndFallsAwayOutside) {
  const glm::vec2 shelf_item = px(at("Necklace"));
  auto& scroll = h.find("Shelf")->get<engine::ui::ScrollRect>();
  h.press(shelf_item);
  h.move(shelf_item + glm::vec2(-120.f, 5.f));  // a left swipe
  EXPECT_TRUE(h.log().contains("left swipe"));
  EXPECT_EQ(roots_named("NecklaceCopy"), 2);  // the template and one copy
  // The finger goes back right and then 400 pixels left without lifting; one press yields a single
  // copy, so the count stays at 2.
  h.move(shelf_item + glm::vec2(200.f, 0.f));
  h.move(shelf_item + glm::vec2(-200.f, 0.f));  // a second swipe in the same press
  EXPECT_EQ(roots_named("NecklaceCopy"), 2);
  EXPECT_FALSE(scroll.horizontal);
  h.move(px({3.f, -1.f}));
  h.release(px({3.f, -1.f}));
  EXPECT_TRUE(scroll.horizontal);
  SceneObject* neck = h.find("Neck");
  // A frame is run so that the removal of the replaced necklace has taken effect before the
  // children are counted.
  h.frame();
  ASSERT_EQ(neck->transform().child_count(), 1);  // the old necklace is gone
  SceneObject* hung = neck->transform().child(0);
  EXPECT_EQ(hung->name(), "NecklaceCopy");
  EXPECT_EQ(hung->transform().local_position(), glm::vec3(0.f, 0.2f, 0.f));
  EXPECT_EQ(hung->transform().local_scale(), glm::vec3(0.5f, 0.5f, 1.f));
  EXPECT_EQ(hung->get<engine::ui::SpriteRenderer>().sorting_order, 7);
  EXPECT_TRUE(h.find("Sparkle")->get<engine::ParticleSystem>().is_playing());

  h.press(shelf_item);
  h.move(shelf_item + glm::vec2(-120.f, 5.f));
  h.move(px({-3.f, -1.f}));
  h.release(px({-3.f, -1.f}));
  // Still 2: the template and the new copy. The hung one is a child of Neck and no longer a root.
  ASSERT_EQ(roots_named("NecklaceCopy"), 2);
  SceneObject* thrown = nullptr;
  // The copy dropped outside is the one with a Rigidbody, which tells it from the template of the
  // same name.
  for (SceneObject* r : engine::World::get().roots(engine::ObjectSet::scene))
    if (r->name() == "NecklaceCopy" && r->get_component<engine::Rigidbody>()) thrown = r;
  ASSERT_NE(thrown, nullptr);
  const float y0 = thrown->transform().position().y;
  h.advance(0.5);
  EXPECT_LT(thrown->transform().position().y, y0 - 0.5f);  // falling away
  EXPECT_EQ(neck->transform().child(0), hung);              // the hung copy stays
  // 0.5 + 0.55 = 1.05 s, just past the one second after which the copy is removed.
  h.advance(0.55);
  EXPECT_EQ(roots_named("NecklaceCopy"), 1);  // gone 1 s after the release
  EXPECT_EQ(neck->transform().child(0), hung);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
}  // namespace interaction_test
