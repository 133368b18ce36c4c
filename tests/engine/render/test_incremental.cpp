// Frames are drawn only where they changed: an unchanged frame costs no pixels, a moved sprite
// costs the two places it left and reached, and drawing on demand rasterises only on capture,
// whatever happened between.

#include <functional>
#include <vector>

#include "RenderFixture.h"

namespace engine::test {
namespace {

using Incremental = RenderTest;

TEST_F(Incremental, OnlyWhatChangedIsRedrawnAndTheResultMatchesAWholeRedraw) {
  const Sprite dot = renderer.textures().load("dot.svg");
  ASSERT_TRUE(dot.valid());
  glm::vec2 at_pos{300, 300};
  float alpha = 1;
  const auto draw = [&] {
    renderer.draw_rect(place({0, 0}), {1920, 1080}, {0, 0}, Color{0.2f, 0.3f, 0.4f, 1});
    renderer.draw_sprite(dot, place(at_pos), {100, 100}, {0.5f, 0.5f}, Color{1, 1, 1, alpha});
    renderer.draw_rect(place({1500, 800}), {200, 100}, {0, 0}, Color{0, 1, 0, 0.5f});
  };
  frame(draw);
  struct Case {
    const char* what;
    std::function<void()> change;
    long long max_pixels;  // redrawn at most
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"a move", [&] { at_pos = {340, 310}; }, 2 * 102 * 102 + 60 * 110},
      {"a fade", [&] { alpha = 0.5f; }, 102 * 102},
      {"gone", [&] { alpha = 0; }, 102 * 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const auto before = renderer.stats();
    Image incremental = frame(draw);
    EXPECT_LE(renderer.stats().pixels_redrawn - before.pixels_redrawn, c.max_pixels);
    renderer.invalidate();
    Image whole = renderer.capture();
    EXPECT_TRUE(incremental.width() == whole.width() &&
                std::equal(incremental.data(), incremental.data() + incremental.width() * incremental.height() * 3,
                           whole.data()));
  }
}

TEST(IncrementalOnDemand, OnlyACaptureRasterisesAndItShowsTheLastFrame) {
  Renderer renderer;
  RendererOptions options;
  options.headless = true;
  options.draw_on_demand = true;
  ASSERT_TRUE(renderer.init(options));
  for (int i = 0; i < 10; ++i) {
    renderer.begin_frame(grey_clear);
    renderer.draw_rect(place({100.f + 50.f * i, 100}), {40, 40}, {0, 0}, Color{1, 0, 0, 1});
    renderer.end_frame();
  }
  EXPECT_EQ(renderer.stats().frames_rasterised, 0);
  const Image shot = renderer.capture();
  EXPECT_EQ(renderer.stats().frames_rasterised, 1);
  EXPECT_TRUE(near(at(shot, 570, 120), red));  // the tenth square
  EXPECT_TRUE(near(at(shot, 120, 120), grey));  // not the first
  // Released textures leave a captured frame whole: it is drawn again from its recording.
  renderer.release_unused();
  renderer.release_unused();
  EXPECT_TRUE(near(at(renderer.capture(), 570, 120), red));
}

}  // namespace
}  // namespace engine::test
