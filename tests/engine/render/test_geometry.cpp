// Letterboxing, SVG sizes, content paths and raster-size steps: the pure parts of drawing.

#include <gtest/gtest.h>

#include "engine/render/ContentPath.h"
#include "engine/render/Geometry.h"
#include "engine/render/SvgSize.h"

namespace engine::render_detail {
namespace {

TEST(Letterbox, FitsTheLogicalFrameCentredWithBarsOnTheFreeSides) {
  struct Case {
    glm::vec2 window;
    WindowRect expected;
  };
  // The frame is scaled by the smaller of the two window-to-frame ratios and the space left over
  // is split evenly. For 1024x768 the ratios are 0.533 and 0.711, so the frame becomes 1024x576
  // and (768 - 576) / 2 = 96 is left on each side.
  const Case cases[] = {
      {{1920, 1080}, {0, 0, 1920, 1080}},
      {{1280, 720}, {0, 0, 1280, 720}},
      {{1024, 768}, {0, 96, 1024, 576}},     // 4:3: bars above and below
      {{2520, 1080}, {300, 0, 1920, 1080}},  // 21:9: bars left and right
      {{800, 1200}, {0, 375, 800, 450}},     // portrait
  };
  for (const Case& c : cases) {
    const WindowRect r = compute_letterbox(c.window, {1920, 1080});
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.window.x << "x" << c.window.y;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.window.x << "x" << c.window.y;
    EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.window.x << "x" << c.window.y;
    EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.window.x << "x" << c.window.y;
  }
  const WindowRect none = compute_letterbox({0, 0}, {1920, 1080});
  EXPECT_EQ(none.w, 0);
}

// The pointer's window units reach the same frame point whether the window is drawn with as
// many pixels as it has units or with more (high-DPI), in letterbox and pillarbox alike.
TEST(Letterbox, WindowUnitsMapToTheFramePointDrawnThereAtAnyPixelDensity) {
  struct Case {
    glm::vec2 units, pixels, point;  // point in window units, y down
    glm::vec2 frame;                 // logical, y up
  };
  const Case cases[] = {
      {{1280, 720}, {1280, 720}, {640, 360}, {960, 540}},
      {{1280, 720}, {2560, 1440}, {0, 0}, {0, 1080}},        // high-DPI: the top-left corner
      {{1280, 720}, {2560, 1440}, {1280, 720}, {1920, 0}},
      {{1000, 1000}, {2000, 2000}, {500, 218.5f}, {960, 1080}},  // letterbox: the frame's top edge
      {{800, 1280}, {1600, 2560}, {800, 865}, {1920, 0}},        // tall: bars above and below
      {{2520, 1080}, {5040, 2160}, {300, 1080}, {0, 0}},         // wide: bars left and right
      {{1000, 1000}, {1500, 1500}, {500, 500}, {960, 540}},      // a fractional scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units.x) + "x" + std::to_string(c.units.y) + " in " + std::to_string(c.pixels.x));
    const glm::vec2 f = window_to_frame(c.point, c.units, c.pixels);
    EXPECT_NEAR(f.x, c.frame.x, 0.6f);
    EXPECT_NEAR(f.y, c.frame.y, 0.6f);
    const glm::vec2 back = frame_to_window(f, c.units, c.pixels);
    EXPECT_NEAR(back.x, c.point.x, 0.01f);
    EXPECT_NEAR(back.y, c.point.y, 0.01f);
  }
  EXPECT_EQ(window_to_frame({10, 10}, {0, 0}, {0, 0}), glm::vec2(0, 0));  // no window: no crash, no NaN
}

TEST(SvgSize, ReadsViewBoxFirstThenWidthAndHeight) {
  struct Case {
    const char* svg;
    float w, h;  // 0, 0: no usable size
  };
  // A usable viewBox wins even where width and height disagree with it, as in the 200x100 row that
  // yields 20x10. Lengths convert at 96 pixels to the inch, so 72pt and 1in both give 96. The svgx
  // and stroke-width rows pass only if whole names are matched.
  const Case cases[] = {
      {R"(<svg viewBox="0 0 100 50"/>)", 100, 50},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="10,20 , 30,40"></svg>)", 30, 40},
      {R"(<svg width="200" height="100" viewBox="0 0 20 10"/>)", 20, 10},
      {R"(<svg width="64px" height='32px'></svg>)", 64, 32},
      {R"(<svg width="72pt" height="1in"/>)", 96, 96},
      {"<?xml version=\"1.0\"?>\n<!-- <svg viewBox=\"0 0 1 1\"> -->\n<svg\n  stroke-width=\"3\" width=\"5\" height=\"6\">", 5, 6},
      {R"(<svgx viewBox="0 0 1 1"/><svg viewBox="0 0 7 8"/>)", 7, 8},
      {R"(<svg width="100%" height="100%"/>)", 0, 0},
      {R"(<svg viewBox="0 0 0 10"/>)", 0, 0},
      {R"(<svg width="10"/>)", 0, 0},
      {R"(<svg viewBox="0 0 10 10)", 0, 0},  // unterminated
      {"not an svg at all", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const auto size = svg_native_size(c.svg);
    if (c.w == 0) {
      EXPECT_FALSE(size.has_value()) << c.svg;
    } else {
      ASSERT_TRUE(size.has_value()) << c.svg;
      EXPECT_NEAR(size->x, c.w, 1e-3) << c.svg;
      EXPECT_NEAR(size->y, c.h, 1e-3) << c.svg;
    }
  }
}

TEST(ContentPath, AcceptsPathsInsideTheRootOnly) {
  const std::filesystem::path root = "/data/content";
  EXPECT_EQ(resolve_content_path(root, "art/saloon/door.svg"), root / "art/saloon/door.svg");
  // Paths compare element by element without being normalised, so the leading ./ has to survive
  // the join. The dots in a..b belong to a file name and are no parent step.
  EXPECT_EQ(resolve_content_path(root, "./art/a..b.svg"), root / "./art/a..b.svg");
  // Backslashes count as separators too, and a parent step is refused even where the result would
  // not leave the root, as in art/..
  for (const char* bad : {"", "/etc/passwd", "../secret.png", "art/../../x.svg", "art/..", "..", "art\\..\\..\\x.svg",
                          "\\share\\x.svg"})
    EXPECT_FALSE(resolve_content_path(root, bad).has_value()) << bad;
  // The explicit length carries the embedded zero byte; a view built from the bare literal would
  // end at art/a.
  EXPECT_FALSE(resolve_content_path(root, std::string_view("art/a\0b.svg", 11)).has_value());
}

TEST(ScaleLevel, StepsByQuarterOctavesAndKeepsNativeSizeExact) {
  // Level n stands for the scale 2^(n/4) and scales round up to it: 0.999 lies above level -1
  // (0.841) and so takes level 0. The loop below stops at 1.18 because level 1 reaches only to
  // about 1.189.
  EXPECT_EQ(scale_level(1.0f), 0);
  EXPECT_EQ(scale_level(0.999f), 0);
  EXPECT_EQ(scale_level(2.0f), 4);
  EXPECT_EQ(scale_level(0.5f), -4);
  // Every scale in one step shares its level, and the level is never smaller than the scale.
  for (float s = 1.01f; s < 1.18f; s += 0.005f) {
    EXPECT_EQ(scale_level(s), 1) << s;
    EXPECT_GE(level_scale(scale_level(s)), s);
  }
  EXPECT_EQ(scale_level(0.0f), min_scale_level);
  EXPECT_EQ(scale_level(-3.0f), min_scale_level);
  EXPECT_EQ(scale_level(1e30f), max_scale_level);
}

TEST(Quad, PreserveAspectFitsAndFillCutsFromTheLeft) {
  QuadSpec spec;
  spec.size = {200, 200};
  spec.pivot = {0, 0};
  spec.native_size = {100, 50};
  spec.preserve_aspect = true;
  spec.fill_amount = 0.5f;
  Quad q;
  ASSERT_TRUE(make_quad(spec, q));
  // Local 0..100 x 50..150 (fitted 200x100, half filled), on screen with y down from 1080.
  EXPECT_FLOAT_EQ(q.corners[0].x, 0);
  EXPECT_FLOAT_EQ(q.corners[0].y, 1080 - 50);
  EXPECT_FLOAT_EQ(q.corners[2].x, 100);
  EXPECT_FLOAT_EQ(q.corners[2].y, 1080 - 150);
  EXPECT_FLOAT_EQ(q.uv[2].x, 0.5f);
  EXPECT_FLOAT_EQ(q.pixel_extent.x, 200);  // the whole picture's extent, not the filled part
  EXPECT_FLOAT_EQ(q.pixel_extent.y, 100);

  // Each refusal from here on has a single cause: fill and size are set back to usable values
  // before the next input is spoiled.
  spec.fill_amount = 0;
  EXPECT_FALSE(make_quad(spec, q));
  spec.fill_amount = 1;
  spec.size = {0, 10};
  EXPECT_FALSE(make_quad(spec, q));
  spec.size = {10, 10};
  // NaN fails every ordered comparison, so a check such as extent <= 0 alone would let it through.
  spec.local_to_screen[0][0] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(make_quad(spec, q));
}

}  // namespace
}  // namespace engine::render_detail
