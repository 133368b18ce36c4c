// Pixels of drawn rects and sprites at known spots (never whole-image comparisons).

#include "RenderFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

// Each test draws through frame(), which returns the finished logical frame, and reads single
// pixels with at(), where y grows upwards. The sampled spots lie away from edges, so differences
// in edge smoothing between the two rasterisers do not matter.
class DrawTest : public EachRasteriser {};
PLAYROOMS_EACH_RASTERISER(DrawTest);

// The rects span x 0 to 200 and 100 to 300, so x = 150 lies in both and must show the later one.
TEST_P(DrawTest, LaterRectsCoverEarlierOnesAndOriginIsBottomLeft) {
  const Image img = frame([&] {
    renderer.draw_rect(place({0, 0}), {200, 100}, {0, 0}, Color{1, 0, 0, 1});
    renderer.draw_rect(place({100, 0}), {200, 100}, {0, 0}, Color{0, 1, 0, 1});
  });
  EXPECT_TRUE(near(at(img, 50, 50), red));
  EXPECT_TRUE(near(at(img, 150, 50), green));
  EXPECT_TRUE(near(at(img, 250, 50), green));
  EXPECT_TRUE(near(at(img, 350, 50), grey));
  EXPECT_TRUE(near(at(img, 50, 150), grey));  // above: y grows upwards
}

// Half of 255 is 127.5, so red over blue gives about 128, 0, 127, and the tolerance of near()
// absorbs the rounding. Rects and sprites are both drawn, as each must blend the same way.
TEST_P(DrawTest, HalfAlphaBlendsHalfway) {
  const Sprite white_sprite = renderer.textures().load("white.svg");
  ASSERT_TRUE(white_sprite.valid());
  const Image img = frame(
      [&] {
        renderer.draw_rect(place({100, 100}), {100, 100}, {0, 0}, Color{1, 0, 0, 0.5f});
        renderer.draw_sprite(white_sprite, place({300, 100}), {100, 100}, {0, 0}, Color{1, 0, 0, 0.5f});
      },
      Color{0, 0, 1, 1});
  EXPECT_TRUE(near(at(img, 150, 150), Rgb8{128, 0, 127}));
  EXPECT_TRUE(near(at(img, 350, 150), Rgb8{128, 0, 127}));
}

TEST_P(DrawTest, TintMultipliesTheSpriteColour) {
  const Sprite white_sprite = renderer.textures().load("white.svg");
  const Image img = frame([&] {
    renderer.draw_sprite(white_sprite, place({100, 100}), {100, 100}, {0, 0}, Color{0, 1, 0, 1});
    // With no tint given, the sprite must keep its own white.
    renderer.draw_sprite(white_sprite, place({300, 100}), {100, 100}, {0, 0});
  });
  EXPECT_TRUE(near(at(img, 150, 150), green));
  EXPECT_TRUE(near(at(img, 350, 150), white));
}

// arrow.svg is 100x50: left half red, right half blue above green.
TEST_P(DrawTest, SpriteKeepsItsOrientationAtPivot) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  ASSERT_TRUE(arrow.valid());
  EXPECT_EQ(arrow.native_size(), glm::vec2(100, 50));
  // A centred pivot at (500, 300) makes the picture cover x 400 to 600 and y 250 to 350. The
  // samples sit 50 to the side and 25 above or below the pivot, in the middle of each coloured
  // part.
  const Image img = frame([&] { renderer.draw_sprite(arrow, place({500, 300}), {200, 100}, {0.5f, 0.5f}); });
  EXPECT_TRUE(near(at(img, 450, 300), red));
  EXPECT_TRUE(near(at(img, 550, 325), blue));
  EXPECT_TRUE(near(at(img, 550, 275), green));
  EXPECT_TRUE(near(at(img, 390, 300), grey));  // outside the rect
}

// A fill of 0.5 shows x 0 to 200 of the 400 wide picture, which is exactly its red half. Had the
// picture been squeezed into that space, red would end at 100 and x = 180 would be blue or green.
TEST_P(DrawTest, HalfFillLeavesTheRightHalfUndrawn) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  const Image img = frame([&] { renderer.draw_sprite(arrow, place({0, 0}), {400, 200}, {0, 0}, Color::white(), 0.5f); });
  EXPECT_TRUE(near(at(img, 20, 100), red));
  EXPECT_TRUE(near(at(img, 180, 100), red));  // the picture is cut, not squeezed
  EXPECT_TRUE(near(at(img, 220, 100), grey));
  EXPECT_TRUE(near(at(img, 380, 150), grey));
}

// The mirror runs through the pivot, so the picture covers the same area, with red now on the
// right. Blue stays above green because y is not flipped.
TEST_P(DrawTest, NegativeXScaleMirrors) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  const Image img = frame([&] { renderer.draw_sprite(arrow, place({500, 300}, 0, {-1, 1}), {200, 100}, {0.5f, 0.5f}); });
  EXPECT_TRUE(near(at(img, 550, 300), red));
  EXPECT_TRUE(near(at(img, 450, 325), blue));
  EXPECT_TRUE(near(at(img, 450, 275), green));
}

// place() with 90 degrees sends local (x, y) to (-y, x) around the pivot. Blue at local (60, 25)
// therefore lands on (500 - 25, 300 + 60) = (475, 360).
TEST_P(DrawTest, RotationByNinetyDegreesTurnsCounterClockwise) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  const Image img = frame([&] { renderer.draw_sprite(arrow, place({500, 300}, 90), {200, 100}, {0.5f, 0.5f}); });
  // Local +x now points up: red (left) is below, blue (top right) is up and left, green up and right.
  EXPECT_TRUE(near(at(img, 500, 240), red));
  EXPECT_TRUE(near(at(img, 475, 360), blue));
  EXPECT_TRUE(near(at(img, 525, 360), green));
  EXPECT_TRUE(near(at(img, 400, 300), grey));  // the unrotated extent is empty now
}

TEST_P(DrawTest, AnyRotationAndMirrorKeepsEachPartWhereTheMatrixPutsIt) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  struct Case {
    float degrees;
    glm::vec2 scale;
  };
  // Mixes half and quarter turns with free angles, uneven scales and flips on either axis, so a
  // shortcut for one kind of matrix cannot break the others unnoticed.
  const Case cases[] = {{180, {1, 1}}, {270, {1, 1}}, {30, {1, 1}}, {-45, {1.5f, 0.8f}}, {90, {-1, 1}}, {0, {1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees, scale " << c.scale.x << "x" << c.scale.y);
    const glm::mat3 m = place({600, 500}, c.degrees, c.scale);
    const Image img = frame([&] { renderer.draw_sprite(arrow, m, {200, 100}, {0.5f, 0.5f}); });
    // Maps a point relative to the pivot through the same matrix as the sprite, so the expected
    // place needs no separate sum per case. At 180 degrees, (-50, 0) becomes (650, 500).
    const auto spot = [&](glm::vec2 local) {
      const glm::vec3 p = m * glm::vec3(local, 1);
      return at(img, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(near(spot({-50, 0}), red));
    EXPECT_TRUE(near(spot({50, 25}), blue));
    EXPECT_TRUE(near(spot({50, -25}), green));
  }
}

// The 2:1 picture in a 200x200 rect becomes 200x100 around the pivot, covering y 450 to 550. Both
// 570 and 430 are inside the rect but outside the picture.
TEST_P(DrawTest, PreserveAspectFitsInsideTheRect) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  const Image img = frame([&] {
    renderer.draw_sprite(arrow, place({500, 500}), {200, 200}, {0.5f, 0.5f}, Color::white(), 1.0f, true);
  });
  EXPECT_TRUE(near(at(img, 450, 500), red));
  EXPECT_TRUE(near(at(img, 450, 570), grey));  // above the fitted 200x100 picture
  EXPECT_TRUE(near(at(img, 550, 430), grey));  // below it
}

TEST_P(DrawTest, BadInputsDrawNothing) {
  const Sprite arrow = renderer.textures().load("arrow.svg");
  glm::mat3 nan_matrix = place({100, 100});
  // glm matrices are indexed by column first, so this spoils the x translation and leaves the axes
  // valid.
  nan_matrix[2][0] = std::numeric_limits<float>::quiet_NaN();
  // In turn: an invalid sprite, a NaN position, no fill, no opacity, a rect without width, and a
  // scale that shrinks the picture to almost nothing. Each must be skipped without disturbing the
  // grey background.
  const Image img = frame([&] {
    renderer.draw_sprite(Sprite{}, place({100, 100}), {100, 100}, {0, 0});
    renderer.draw_sprite(arrow, nan_matrix, {100, 100}, {0, 0});
    renderer.draw_sprite(arrow, place({100, 100}), {100, 100}, {0, 0}, Color::white(), 0.0f);
    renderer.draw_sprite(arrow, place({100, 100}), {100, 100}, {0, 0}, Color{1, 1, 1, 0});
    renderer.draw_rect(place({100, 100}), {0, 100}, {0, 0}, Color{1, 0, 0, 1});
    renderer.draw_sprite(arrow, place({100, 100}, 0, {1e-9f, 1e-9f}), {100, 100}, {0, 0});
  });
  EXPECT_TRUE(near(at(img, 150, 150), grey));
}

TEST_P(DrawTest, ExtremeTransformsAreClippedSafely) {
  const Sprite white_sprite = renderer.textures().load("white.svg");
  glm::mat3 sliver = place({500, 500});
  sliver[1] = glm::vec3(1, 1e-7f, 0);  // almost parallel axes: a degenerate sliver
  const Image img = frame([&] {
    // Ten units at a scale of 1e7 reach far beyond the frame on every side, so the fill has to be
    // cut to the frame. The half-transparent sprite, turned by 30 degrees, then covers everything
    // again.
    renderer.draw_rect(place({960, 540}, 0, {1e7f, 1e7f}), {10, 10}, {0.5f, 0.5f}, Color{0, 0, 1, 1});
    renderer.draw_sprite(white_sprite, place({960, 540}, 30, {1e6f, 1e6f}), {10, 10}, {0.5f, 0.5f}, Color{1, 0, 0, 0.5f});
    renderer.draw_sprite(white_sprite, sliver, {100, 100}, {0.5f, 0.5f});
    renderer.draw_rect(sliver, {100, 100}, {0.5f, 0.5f}, Color::white());
  });
  // Opposite corners show the blend of red over blue, so both huge shapes reached the whole frame.
  // The slivers lie along y = 500 and do not touch these pixels.
  EXPECT_TRUE(near(at(img, 0, 0), Rgb8{128, 0, 127}));
  EXPECT_TRUE(near(at(img, 1919, 1079), Rgb8{128, 0, 127}));
}

// The renderer never gets init(), so every call up to end_frame() must simply do nothing.
TEST_P(DrawTest, UninitialisedRendererIgnoresEverything) {
  Renderer idle;
  idle.begin_frame(Color::white());
  idle.draw_rect(place({0, 0}), {10, 10}, {0, 0}, Color::black());
  idle.draw_text("hi", place({0, 0}), {10, 10}, {0, 0}, TextStyle{});
  idle.end_frame();
  EXPECT_FALSE(idle.ready());
  // Opened only now, so the single error counted belongs to capture(), which returns an empty
  // image instead of failing.
  log::Capture capture;
  EXPECT_TRUE(idle.capture().empty());
  EXPECT_EQ(capture.count(log::Level::error), 1);
}

}  // namespace
}  // namespace engine::test
