// Scroll views: dragging, the horizontal switch, inertia, elastic ends, normalised position.

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace ui_test {
namespace {

using engine::ui::ScrollRect;

// A 400 x 200 view at the canvas centre over a 1200-wide strip whose left edge starts at the
// view's left edge (content x = -200); the strip holds a button.
class Scroll : public UiTest {
 protected:
  void SetUp() override {
    h.load_fixture(scene(R"([
      {"id": "view", "name": "view", "transform": {"size": [400, 200]},
       "components": [{"type": "Image", "color": [0, 0, 1]},
                      {"type": "ScrollRect", "content": "@strip", "vertical": false}],
       "children": [{"id": "strip", "name": "strip", "transform": {"pos": [-200, 0], "size": [1200, 200], "pivot": [0, 0.5]},
                     "children": [{"id": "item", "name": "item", "transform": {"pos": [300, 0], "size": [150, 150]},
                                   "components": [{"type": "Image", "color": [1, 0, 0]}, {"type": "Button"}]}]}]}])"));
    h.find("item")->get<engine::ui::Button>().on_click.add_listener([this] { ++clicks; });
    h.frame();
  }
  ScrollRect& scroll() { return h.find("view")->get<ScrollRect>(); }
  float x() { return h.find("strip")->transform().local_position().x; }
  static glm::vec2 screen(float cx, float cy) { return {960 + cx, 540 + cy}; }
  int clicks = 0;
};

TEST_F(Scroll, ADragMovesTheContentKeepsGoingAfterTheReleaseAndStops) {
  h.drag(screen(150, 0), screen(-50, 0), 0.2);
  const float released = x();
  EXPECT_LT(released, -380);
  EXPECT_GT(released, -420);
  EXPECT_LT(scroll().velocity().x, -100);  // still moving left
  h.advance(0.3);
  EXPECT_LT(x(), released - 20);  // inertia
  h.advance(5);
  const float rest = x();
  h.advance(0.5);
  EXPECT_EQ(x(), rest);
  EXPECT_GE(rest, -1000 - 0.5f);  // never past the right end once settled
}

TEST_F(Scroll, ADragWhileTheHorizontalSwitchIsOffDoesNotScrollNorClick) {
  scroll().horizontal = false;
  h.drag("item", screen(-150, 0), 0.2);
  h.advance(0.5);
  EXPECT_EQ(x(), -200);
  EXPECT_EQ(clicks, 0);
  scroll().horizontal = true;
  h.tap("item");
  EXPECT_EQ(clicks, 1);
  h.drag("item", screen(-150, 0), 0.2);  // a drag that scrolls takes the press from the button
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(x(), -200);
}

TEST_F(Scroll, PullingPastAnEndSpringsBack) {
  h.press(screen(0, 0));
  h.move(screen(100, 0));
  h.move(screen(300, 0));
  const float pulled = x();
  EXPECT_GT(pulled, -200);  // beyond the left end, but less than the finger moved
  EXPECT_LT(pulled, 100);
  h.release(screen(300, 0));
  h.advance(1.5);
  EXPECT_NEAR(x(), -200, 0.5f);
}

TEST_F(Scroll, NormalisedPositionMapsTheEndsAndReportsChanges) {
  std::vector<glm::vec2> seen;
  scroll().on_value_changed.add_listener([&](glm::vec2 v) { seen.push_back(v); });
  EXPECT_NEAR(scroll().normalized_position().x, 0, 1e-4f);
  scroll().set_normalized_position({1, 0});
  EXPECT_NEAR(x(), -1000, 1e-3f);
  EXPECT_NEAR(scroll().horizontal_normalized_position(), 1, 1e-4f);
  scroll().set_horizontal_normalized_position(0.5f);
  EXPECT_NEAR(x(), -600, 1e-3f);
  h.frame();
  ASSERT_EQ(seen.size(), 1u);  // once a frame
  EXPECT_NEAR(seen[0].x, 0.5f, 1e-4f);
  h.frames(3);
  EXPECT_EQ(seen.size(), 1u);  // nothing moved
}

}  // namespace
}  // namespace ui_test
