// Text: alignment inside the rect, wrapping, tint and the text cache.

#include "RenderFixture.h"
#include "engine/render/FontPath.h"

#include <unistd.h>

#include <filesystem>

namespace engine::test {
namespace {

// Bounding box of pixels differing from the background inside a screen rect (y up).
struct Ink {
  // The minimums start above any pixel coordinate and the maximums below, so the first inked pixel
  // sets all four. They change together, which is why any() can look at max_x alone.
  int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
  bool any() const { return max_x >= 0; }
};

// The region is half-open: scanning 0 to 800 gives a max_x of 799 at most. A pixel that near()
// accepts with tolerance 40 counts as background.
Ink ink(const Image& img, int x0, int y0, int x1, int y1, Rgb8 background) {
  Ink box;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!near(at(img, x, y), background, 40)) {
        box.min_x = std::min(box.min_x, x);
        box.max_x = std::max(box.max_x, x);
        box.min_y = std::min(box.min_y, y);
        box.max_y = std::max(box.max_y, y);
      }
  return box;
}

class TextTest : public EachRasteriser {};
PLAYROOMS_EACH_RASTERISER(TextTest);

TEST(FontPath, TheFontShippedWithTheContentComesFirstElseTheMachinesOwn) {
  // A content folder that does not exist forces the fallback. The font found here then doubles as
  // the shipped one below, so the test needs a font installed on the machine.
  const auto machine = render_detail::default_font_path("/nonexistent-content");
  EXPECT_TRUE(std::filesystem::is_regular_file(machine)) << machine;
  // The process id keeps test processes running side by side out of each other's folder; copy_file
  // would fail on a font already there.
  const auto content = std::filesystem::temp_directory_path() / ("playrooms-font-" + std::to_string(::getpid()));
  std::filesystem::create_directories(content / "fonts");
  std::filesystem::copy_file(machine, content / render_detail::content_font);
  EXPECT_EQ(render_detail::default_font_path(content), content / render_detail::content_font);
  std::filesystem::remove_all(content);
}

TEST_P(TextTest, AlignsInsideItsRect) {
  struct Case {
    HAlign h;
    VAlign v;
    int min_x, max_x, min_y, max_y;  // where the ink must lie (the rect is 0..800 x 0..300)
  };
  // With y up, top-aligned text sits at the high end, 240 to 300. The centred case allows 100 px
  // either side of x = 400 and 30 px either side of y = 150.
  const Case cases[] = {
      {HAlign::left, VAlign::top, 0, 200, 240, 300},
      {HAlign::right, VAlign::bottom, 600, 800, 0, 60},
      {HAlign::centre, VAlign::middle, 300, 500, 120, 180},
  };
  for (const Case& c : cases) {
    TextStyle style;
    style.font_size = 40;
    style.h_align = c.h;
    style.v_align = c.v;
    const Image img = frame([&] { renderer.draw_text("Hello", place({0, 0}), {800, 300}, {0, 0}, style, Color::black()); },
                            Color::white());
    const Ink box = ink(img, 0, 0, 800, 300, white);
    // Must stop here on an empty box: its starting values (minimum 1 << 30, maximum -1) would
    // satisfy all four bounds below.
    ASSERT_TRUE(box.any());
    EXPECT_GE(box.min_x, c.min_x);
    EXPECT_LE(box.max_x, c.max_x);
    EXPECT_GE(box.min_y, c.min_y);
    EXPECT_LE(box.max_y, c.max_y);
    EXPECT_GT(box.max_x - box.min_x, 60);  // five glyphs of a 40 px font, not a speck
  }
}

TEST_P(TextTest, WrapsToTheRectWidthUnlessAskedNotTo) {
  TextStyle style;
  style.font_size = 30;
  const char* text = "one two three four five six";
  Image img = frame([&] { renderer.draw_text(text, place({100, 100}), {200, 600}, {0, 0}, style, Color::black()); },
                    Color::white());
  // Scans the whole frame, not just the rect, so ink past the right edge at 100 + 200 = 300 is
  // found.
  Ink box = ink(img, 0, 0, 1920, 1080, white);
  EXPECT_LE(box.max_x, 300);
  EXPECT_GT(box.max_y - box.min_y, 2 * 30);  // more than one line

  style.wrap = false;
  img = frame([&] { renderer.draw_text(text, place({100, 100}), {200, 600}, {0, 0}, style, Color::black()); },
              Color::white());
  box = ink(img, 0, 0, 1920, 1080, white);
  EXPECT_GT(box.max_x, 300);  // overflows the rect on one line
  EXPECT_LT(box.max_y - box.min_y, 40);
}

TEST_P(TextTest, TintAndScaleReuseTheCachedText) {
  TextStyle style;
  style.font_size = 48;
  const auto draw = [&](Color c, float scale) {
    return frame([&] { renderer.draw_text("Ab", place({100, 100}, 0, {scale, scale}), {300, 100}, {0, 0}, style, c); },
                 Color::white());
  };
  // Four draws, two renders: black at 1.0 renders, red reuses it, 1.1 renders the next size up,
  // and 1.15 reuses that, as both lie below 2^(1/4), about 1.19.
  draw(Color::black(), 1.0f);
  const Image red_text = draw(Color{1, 0, 0, 1}, 1.0f);
  draw(Color::black(), 1.1f);  // within the quarter-octave step above 1
  draw(Color::black(), 1.15f);
  EXPECT_EQ(renderer.stats().text_renders, 2);
  const Ink box = ink(red_text, 0, 0, 600, 400, white);
  ASSERT_TRUE(box.any());
  // One strongly red pixel is enough, since glyph edges blend with the white background.
  bool reddish = false;
  for (int x = box.min_x; x <= box.max_x && !reddish; ++x)
    for (int y = box.min_y; y <= box.max_y && !reddish; ++y) {
      const Rgb8 p = at(red_text, x, y);
      reddish = p.r > 200 && p.g < 60 && p.b < 60;
    }
  EXPECT_TRUE(reddish);

  // Two sizes have been rendered by now. Only scale 1 is drawn between the two releases, so a
  // single texture may remain after the second.
  renderer.release_unused();
  draw(Color::black(), 1.0f);
  renderer.release_unused();
  EXPECT_EQ(renderer.stats().text_textures, 1);
}

TEST_P(TextTest, EmptyOrInvisibleTextDrawsNothing) {
  TextStyle style;
  // The style is captured by reference, so the zero font size applies to the third call only; the
  // first two test the empty string and the zero scale alone.
  const Image img = frame([&] {
    renderer.draw_text("", place({0, 0}), {300, 100}, {0, 0}, style, Color::black());
    renderer.draw_text("x", place({0, 0}, 0, {0, 0}), {300, 100}, {0, 0}, style, Color::black());
    style.font_size = 0;
    renderer.draw_text("x", place({0, 0}), {300, 100}, {0, 0}, style, Color::black());
  }, Color::white());
  EXPECT_FALSE(ink(img, 0, 0, 300, 100, white).any());
  // A blank picture is not enough: the text must be skipped before it is rendered.
  EXPECT_EQ(renderer.stats().text_renders, 0);
}

}  // namespace
}  // namespace engine::test
