// What a frame shows, checked at known pixels of small fixture scenes.

#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Ui.h"

namespace ui_test {
namespace {

using engine::ui::Image;
using Draw = UiTest;

// The square covers x - 100 to x + 100 and -100 to 100 in height. `colour` is pasted in as a JSON
// list, and `more` must begin with a comma, as it continues the Image component.
std::string square(const std::string& name, int x, const std::string& colour, const std::string& more = "") {
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "transform": {"pos": [)" + std::to_string(x) +
         R"(, 0], "size": [200, 200]}, "components": [{"type": "Image", "color": )" + colour + more + "}]}";
}

TEST_F(Draw, LaterSiblingsCoverEarlierOnesAndMovingAnElementBringsItToTheFront) {
  // "a" covers -100 to 100 and "b" -50 to 150, so -75 shows only a, 25 lies in both and 125 shows
  // only b.
  h.load_fixture(scene("[" + square("a", 0, "[1, 0, 0]") + "," + square("b", 50, "[0, 1, 0]") +
                       R"(, {"id": "top", "name": "top"}])"));
  engine::Image img = shot();
  EXPECT_TRUE(near(at(img, -75, 0), red));
  EXPECT_TRUE(near(at(img, 25, 0), green));  // b drawn after a
  EXPECT_TRUE(near(at(img, 125, 0), green));
  EXPECT_TRUE(near(at(img, 300, 0), grey));
  EXPECT_TRUE(engine::ui::drawn_above(*h.find("b"), *h.find("a")));
  EXPECT_EQ(engine::ui::draw_rank(*h.find("top")), -1);  // draws nothing

  // Draw order follows the hierarchy depth first: as a child of "top", a now comes after b,
  // although "top" itself draws nothing.
  h.find("a")->transform().set_parent(h.find("top"));  // "top" is the canvas's last child
  EXPECT_TRUE(near(at(shot(), 25, 0), red));
  EXPECT_TRUE(near(at(shot(), -75, 0), red));  // it kept its place on screen

  // b moves behind "top" in the child list, and so behind everything below it, which puts it over
  // a again.
  h.find("b")->transform().set_as_last_sibling();
  EXPECT_TRUE(near(at(shot(), 25, 0), green));
}

TEST_F(Draw, FillAlphaAndDisabledOrInactiveElements) {
  h.load_fixture(scene("[" + square("fill", -500, "[1, 0, 0]", R"(, "fill_amount": 0.25)") + "," +
                       square("half", 0, "[1, 0, 0, 0.5]") + "," +
                       square("off", 500, "[0, 1, 0]", R"(, "enabled": false)") + "," +
                       square("hidden", 750, "[0, 1, 0]") + "]"));
  h.find("hidden")->set_active(false);
  engine::Image img = shot();
  // A quarter of 200 is 50, so the fill ends at -550, between this sample and the next.
  EXPECT_TRUE(near(at(img, -590, 0), red));   // left quarter of -600..-400
  EXPECT_TRUE(near(at(img, -540, 0), grey));
  // Half of 255 plus half of 128 is about 192 for red, and half of 128 is 64 for green and blue;
  // the tolerance of 6 allows for rounding.
  EXPECT_TRUE(near(at(img, 0, 0), engine::Rgb8{192, 64, 64}, 6));  // half red over grey
  EXPECT_TRUE(near(at(img, 500, 0), grey));
  EXPECT_TRUE(near(at(img, 750, 0), grey));

  // The reference stays in use across frames, so each change must show in the next shot without
  // reloading the scene.
  auto& fill = h.find("fill")->get<Image>();
  fill.set_fill_amount(7.0f);  // kept within 0..1
  EXPECT_EQ(fill.fill_amount(), 1.0f);
  // At full fill the picture reaches -400, so -420, grey before, is now red; at zero even the left
  // end at -590 is empty.
  EXPECT_TRUE(near(at(shot(), -420, 0), red));
  fill.set_fill_amount(-1.0f);
  EXPECT_EQ(fill.fill_amount(), 0.0f);
  EXPECT_TRUE(near(at(shot(), -590, 0), grey));
}

// split.svg: left half red, right half blue.
TEST_F(Draw, MirroredAndRotatedElementsKeepThePictureTheRightWayRound) {
  h.load_fixture(scene(R"([
    {"id": "plain", "name": "plain", "transform": {"pos": [-600, 0], "size": [200, 100]},
     "components": [{"type": "Image", "sprite": "art/split.svg"}]},
    {"id": "mirror", "name": "mirror", "transform": {"pos": [-200, 0], "size": [200, 100], "scale": [-1, 1, 1]},
     "components": [{"type": "Image", "sprite": "art/split.svg"}]},
    {"id": "turned", "name": "turned", "transform": {"pos": [200, 0], "size": [200, 100], "rot": 90},
     "components": [{"type": "Image", "sprite": "art/split.svg"}]},
    {"id": "parent", "name": "parent", "transform": {"pos": [600, 0], "scale": [1, -2, 1]},
     "children": [{"id": "child", "name": "child", "transform": {"size": [200, 100], "rot": 90},
                   "components": [{"type": "Image", "sprite": "art/split.svg"}]}]}])"));
  // Each picture is sampled on both sides of its centre, so a wrong mirror or turn swaps the
  // colours instead of merely shifting an edge.
  engine::Image img = shot();
  EXPECT_TRUE(near(at(img, -650, 0), red));
  EXPECT_TRUE(near(at(img, -550, 0), blue));
  EXPECT_TRUE(near(at(img, -250, 0), blue));
  EXPECT_TRUE(near(at(img, -150, 0), red));
  EXPECT_TRUE(near(at(img, 200, 50), blue));   // a quarter turn counter-clockwise: right goes up
  EXPECT_TRUE(near(at(img, 200, -50), red));
  // The 200 by 100 picture now stands upright and covers only 150 to 250, so 260 would still be
  // blue without the turn.
  EXPECT_TRUE(near(at(img, 260, 0), grey));
  // Turned, then mirrored and stretched upside down by its parent: red above, twice as tall.
  EXPECT_TRUE(near(at(img, 600, 150), red));
  // The turned child is 200 tall, and the parent's scale of -2 makes it 400, from -200 to 200.
  // Samples at 150 and -150 would miss it without the stretch.
  EXPECT_TRUE(near(at(img, 600, -150), blue));
}

TEST_F(Draw, CanvasesDrawBySortingOrderAndOverridingElementsLeaveThePaintersOrder) {
  h.load_fixture(scene(
      "[" + square("below", 0, "[0, 1, 0]", R"(, "override_sorting": true, "sorting_order": -1)") + "," +
          square("over", 300, "[0, 1, 0]", R"(, "override_sorting": true, "sorting_order": 3)") + "," +
          square("plain", 350, "[1, 0, 0]") + "]",
      R"({"id": "front", "name": "front", "components": [{"type": "Canvas", "world_camera": "@cam", "sorting_order": 2}],
          "children": [{"id": "blue", "name": "blue", "transform": {"pos": [-300, 0], "size": [200, 200]},
                        "components": [{"type": "Image", "color": [0, 0, 1]}]}]},
         {"id": "back", "name": "back", "components": [{"type": "Canvas", "world_camera": "@cam", "sorting_order": -5}],
          "children": [{"id": "red2", "name": "red2", "transform": {"pos": [-250, 0], "size": [200, 200]},
                        "components": [{"type": "Image", "color": [1, 0, 0]}]}]})"));
  engine::Image img = shot();
  // Blue covers -400 to -200 and red -350 to -150, so -280 lies in both and -160 only in red. The
  // red canvas comes later in the scene, so plain hierarchy order would put it on top.
  EXPECT_TRUE(near(at(img, -280, 0), blue));   // canvas order 2 over order -5, whatever the hierarchy
  EXPECT_TRUE(near(at(img, -160, 0), red));    // order -5 still over nothing
  // "over" covers 200 to 400 and "plain" 250 to 450, so both cover 320; the override beats the
  // sibling order.
  EXPECT_TRUE(near(at(img, 320, 0), green));   // order 3 over the later red sibling at order 0
  EXPECT_TRUE(near(at(img, 0, 0), green));     // order -1 over the grey background
}

TEST_F(Draw, CanvasWithoutCameraAndDisabledCanvasDrawNothing) {
  h.load_fixture(scene("[" + square("shown", 0, "[1, 0, 0]") + "]",
                       R"({"id": "lost", "name": "lost", "components": [{"type": "Canvas"}],
          "children": [{"id": "g", "name": "g", "transform": {"pos": [400, 0], "size": [200, 200]},
                        "components": [{"type": "Image", "color": [0, 1, 0]}]}]})"));
  engine::Image img = shot();
  EXPECT_TRUE(near(at(img, 0, 0), red));
  EXPECT_TRUE(near(at(img, 400, 0), grey));
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "has no world_camera"));
  // Switching off the canvas component hides the Image below it, although that Image is still
  // enabled itself.
  h.find("Canvas")->get<engine::ui::Canvas>().set_enabled(false);
  EXPECT_TRUE(near(at(shot(), 0, 0), grey));
}

TEST_F(Draw, LookingAheadAtASceneSaysNothingOfACanvasWhoseCameraIsNotSetYet) {
  h.load_fixture(scene("[]", R"({"id": "later", "name": "later", "components": [{"type": "Canvas"}],
          "children": [{"id": "g", "name": "g", "transform": {"size": [200, 200]},
                        "components": [{"type": "Image", "sprite": "art/blue.svg"}]}]})"));
  // Prefetching walks the scene before its references need to be complete, so the warning about a
  // missing camera has to wait until a frame is really drawn.
  engine::ui::prefetch_scene(*h.renderer());  // before the first frame, as a window does
  EXPECT_FALSE(h.log().contains(engine::log::Level::warning, "has no world_camera"));
  // Given its camera, it is drawn from the first frame, and nothing was said.
  auto& later = h.find("later")->get<engine::ui::Canvas>();
  later.world_camera = engine::Ref<engine::ui::Camera>(&h.find("Main Camera")->get<engine::ui::Camera>());
  // The fixture's own canvas is empty here, so blue can only come from "later".
  EXPECT_TRUE(near(at(shot(), 0, 0), blue));
  EXPECT_FALSE(h.log().contains(engine::log::Level::warning, "has no world_camera"));
}

TEST_F(Draw, WorldSpritesAndWorldCanvasesFollowTheMainCamera) {
  h.load_fixture(scene("[]", R"(
    {"id": "prop", "name": "prop", "transform": {"pos": [2, 1, 0]},
     "components": [{"type": "SpriteRenderer", "sprite": "art/blue.svg"}]},
    {"id": "flip", "name": "flip", "transform": {"pos": [-4, -2, 0]},
     "components": [{"type": "SpriteRenderer", "sprite": "art/split.svg", "flip_x": true}]},
    {"id": "sign", "name": "sign", "transform": {"pos": [-2, 2, 0], "scale": 0.01},
     "components": [{"type": "Canvas", "render_mode": "world"}],
     "children": [{"id": "board", "name": "board", "transform": {"size": [100, 100]},
                   "components": [{"type": "Image", "color": [0, 1, 0]}]}]})"));
  // "prop" at world (2, 1) lands at (216, 108) and reaches 54 pixels each way, so an offset of 50
  // is inside and 60 outside. The sign's board is 100 units at scale 0.01, so also 1 world unit or
  // 108 pixels wide.
  engine::Image img = shot();
  EXPECT_TRUE(near(at(img, 216 - 50, 108 + 50), blue));  // 1 world unit = 108 px, a 108 px sprite is 1 unit
  EXPECT_TRUE(near(at(img, 216 + 60, 108), grey));
  EXPECT_TRUE(near(at(img, -432 - 40, -216), blue));     // mirrored: blue on the left
  EXPECT_TRUE(near(at(img, -432 + 40, -216), red));
  EXPECT_TRUE(near(at(img, -216 + 50, 216 - 50), green));
  EXPECT_TRUE(near(at(img, -216 + 60, 216), grey));

  // Moving the camera one unit right shifts the picture 108 pixels left: "prop" now covers 54 to
  // 162, and the point at 186, blue before, is grey.
  h.find("Main Camera")->transform().set_position({1, 0, -10});
  img = shot();
  EXPECT_TRUE(near(at(img, 108 - 50, 108), blue));
  EXPECT_TRUE(near(at(img, 216 - 30, 108), grey));
}

class Letterbox : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  // GoogleTest sets the parameter before it builds the fixture, so the window size can go straight
  // to the harness.
  Letterbox() : UiTest(GetParam()) {}
};

TEST_P(Letterbox, TheFrameKeepsItsShapeBetweenBlackBars) {
  h.load_fixture(scene(R"([{"id": "full", "name": "full", "transform": {"size": [1920, 1080]},
                           "components": [{"type": "Image", "color": [1, 0, 0]}]}])"));
  h.frame();
  const engine::Image win = h.capture_window();
  const glm::ivec2 size = GetParam();
  ASSERT_EQ(win.width(), size.x);
  ASSERT_EQ(win.height(), size.y);
  // The smaller ratio decides. A 1440 by 1080 window gives 0.75, so the picture is 1440 by 810
  // with bars of 135 above and below; 2520 by 1080 gives 1 and side bars of 300; 640 by 360 gives
  // a third and no bars.
  const float scale = std::min(size.x / 1920.0f, size.y / 1080.0f);
  const int bar_x = static_cast<int>((size.x - 1920 * scale) / 2), bar_y = static_cast<int>((size.y - 1080 * scale) / 2);
  EXPECT_TRUE(near(testing_support::Harness::pixel(win, size.x / 2, size.y / 2), red));
  // This point is the middle of a bar, such as (0, 67) or (150, 0). Without bars it is the corner
  // (0, 0), which the picture itself must fill.
  EXPECT_TRUE(near(testing_support::Harness::pixel(win, bar_x / 2, bar_y / 2), bar_x + bar_y > 0 ? black : red));
  // Four pixels inside the picture's corner, to stay clear of an edge that scaling may blend.
  EXPECT_TRUE(near(testing_support::Harness::pixel(win, bar_x + 4, bar_y + 4), red));
}

// One window narrower than the picture's shape, one wider and one of the same shape, so bars on
// either axis and no bars are all covered.
INSTANTIATE_TEST_SUITE_P(Windows, Letterbox,
                         ::testing::Values(glm::ivec2(1440, 1080), glm::ivec2(2520, 1080), glm::ivec2(640, 360)));

}  // namespace
}  // namespace ui_test
