// Pictures made ahead on the prefetch worker: handed over once, identical to ones made in the
// frame, dropped when not drawn, and safe to cancel while one is being made.

#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SvgPrefetch.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/TextureCacheImpl.h"

namespace engine::render_detail {
namespace {

std::shared_ptr<const SpriteAsset> svg_asset(const std::string& file) {
  auto a = std::make_shared<SpriteAsset>();
  a->path = file;
  a->kind = SpriteKind::svg;
  a->ok = true;
  std::ifstream in(test::fixtures() / file, std::ios::binary);
  a->svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return a;
}

bool same_pixels(const SoftImage& a, const SoftImage& b) {
  if (a.width != b.width || a.height != b.height) return false;
  return std::equal(a.pixels.get(), a.pixels.get() + static_cast<std::size_t>(a.width) * a.height, b.pixels.get());
}

TEST(SvgPrefetch, HandsOverEachPictureOnceAsTheFrameWouldHaveMadeIt) {
  const auto shapes = svg_asset("shapes.svg");
  const auto arrow = svg_asset("arrow.svg");
  SvgPrefetch ahead;
  // Several sizes, taken in the reverse order: the last ones are still queued or being made when
  // taken, the first ones long finished.
  const std::vector<std::pair<int, int>> sizes{{1000, 750}, {400, 300}, {200, 150}, {64, 48}};
  for (std::size_t i = 0; i < sizes.size(); ++i)
    ASSERT_TRUE(ahead.add(shapes, static_cast<int>(i), sizes[i].first, sizes[i].second));
  EXPECT_FALSE(ahead.add(shapes, 0, 1000, 750)) << "the same picture is queued once";
  ASSERT_TRUE(ahead.add(arrow, 0, 300, 150));
  EXPECT_TRUE(ahead.has(arrow.get(), 0));
  EXPECT_FALSE(ahead.has(arrow.get(), 1));
  EXPECT_FALSE(ahead.take(arrow.get(), 1).has_value()) << "nothing was queued at that size";

  for (int i = static_cast<int>(sizes.size()) - 1; i >= 0; --i) {
    auto got = ahead.take(shapes.get(), i);
    ASSERT_TRUE(got.has_value());
    ASSERT_NE(got->image, nullptr);
    SoftImage direct;
    ASSERT_TRUE(rasterise_svg(shapes->svg, sizes[i].first, sizes[i].second, direct));
    EXPECT_TRUE(same_pixels(*got->image, direct)) << sizes[i].first << "x" << sizes[i].second;
    EXPECT_FALSE(ahead.take(shapes.get(), i).has_value()) << "handed over once";
  }
  EXPECT_EQ(ahead.queued(), 1u);
  auto rest = ahead.take(arrow.get(), 0);
  ASSERT_TRUE(rest && rest->image);
  EXPECT_EQ(ahead.queued(), 0u);
}

// The queue keeps what it makes alive: the caller may let go of its assets, cancel mid-way, queue
// again and be destroyed with work outstanding (ASan checks the lifetimes).
TEST(SvgPrefetch, CancelAndDestructionWithWorkOutstandingAreSafe) {
  SvgPrefetch ahead;
  {
    auto shapes = svg_asset("shapes.svg");
    for (int level = 0; level < 6; ++level) ahead.add(shapes, level, 1200 - level * 150, 900 - level * 110);
  }
  ahead.cancel();
  EXPECT_EQ(ahead.queued(), 0u);
  auto arrow = svg_asset("arrow.svg");
  EXPECT_TRUE(ahead.add(arrow, 0, 800, 400));
  EXPECT_TRUE(ahead.add(arrow, 1, 1600, 800));
  auto first = ahead.take(arrow.get(), 0);
  ASSERT_TRUE(first && first->image);
  EXPECT_EQ(first->image->width, 800);
  auto owner = std::make_unique<SvgPrefetch>();
  owner->add(svg_asset("shapes.svg"), 0, 1500, 1100);
  owner.reset();  // the picture being made finishes before the queue goes
}

}  // namespace
}  // namespace engine::render_detail

namespace engine::test {
namespace {

using PrefetchTest = RenderTest;

// A picture prefetched at the size a draw uses is that draw's texture: made once, the same pixels.
TEST_F(PrefetchTest, ADrawFindsThePrefetchedPictureAndDrawsTheSame) {
  const Sprite shapes = renderer.textures().load("shapes.svg");
  const auto draw = [&] { renderer.draw_sprite(shapes, place({960, 540}), {1000, 750}, {0.5f, 0.5f}); };
  const Image made_in_frame = frame(draw);
  ASSERT_EQ(renderer.stats().sprite_rasterisations, 1);
  EXPECT_EQ(renderer.prefetch(shapes, place({960, 540}), {1000, 750}, {0.5f, 0.5f}), 0u)
      << "there already: nothing to make";
  renderer.release_unused();
  frame([] {});
  renderer.release_unused();  // undrawn since the last call: gone
  ASSERT_EQ(renderer.stats().sprite_textures, 0);

  // Made at the size step at or above the drawn size.
  EXPECT_GE(renderer.prefetch(shapes, place({960, 540}), {1000, 750}, {0.5f, 0.5f}), 1000u * 750u * 4u);
  EXPECT_EQ(renderer.prefetch(shapes, place({960, 540}), {1000, 750}, {0.5f, 0.5f}), 0u) << "on its way already";
  const Image made_ahead = frame(draw);
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 2);
  EXPECT_EQ(renderer.stats().sprite_textures, 1);
  ASSERT_EQ(made_ahead.width(), made_in_frame.width());
  for (int y = 0; y < made_ahead.height(); y += 7)
    for (int x = 0; x < made_ahead.width(); x += 7)
      ASSERT_EQ(made_ahead.get_pixel(x, y), made_in_frame.get_pixel(x, y)) << x << "," << y;
}

TEST_F(PrefetchTest, WhatNoFrameDrewIsDroppedAndBrokenOrBitmapSpritesAreNotQueued) {
  log::Capture log;
  log::set_console(false);
  const Sprite arrow = renderer.textures().load("arrow.svg");
  EXPECT_GT(renderer.prefetch(arrow, place({300, 100}), {100, 50}, {0.5f, 0.5f}), 0u);
  renderer.release_unused();  // a scene change before the frame: the made picture goes unused
  EXPECT_EQ(renderer.stats().sprite_textures, 0);
  const Image img = frame([&] { renderer.draw_sprite(arrow, place({300, 100}), {100, 50}, {0.5f, 0.5f}); });
  EXPECT_TRUE(near(at(img, 270, 100), red));
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 1);

  const Sprite broken = renderer.textures().load("broken.svg");
  EXPECT_EQ(renderer.prefetch(broken, place({100, 100}), {50, 50}, {0.5f, 0.5f}), 0u);
  EXPECT_EQ(renderer.prefetch(Sprite(), place({100, 100}), {50, 50}, {0.5f, 0.5f}), 0u);
  log::set_console(true);
}

// A picture waiting off the frame (a panel below the screen, ready to slide in) is not prefetched
// by a scene change; when it jumps onto the frame with no approach, the first frame that shows part
// of it makes it once, at its drawn size, with the pixels of a picture made ahead.
TEST_F(PrefetchTest, APictureOffTheFrameIsMadeOnTheFirstFrameThatShowsIt) {
  const Sprite shapes = renderer.textures().load("shapes.svg");
  const auto draw_at = [&](float y) {
    return frame([&] { renderer.draw_sprite(shapes, place({960, y}), {1000, 750}, {0.5f, 0.5f}); });
  };
  renderer.keep_only([&] { EXPECT_EQ(renderer.prefetch(shapes, place({960, 2012}), {1000, 750}, {0.5f, 0.5f}), 0u); });
  draw_at(2012);
  draw_at(2012);
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 0);
  EXPECT_EQ(render_detail::CacheAccess::of(renderer.textures()).ahead.queued(), 0u);
  const Image jumped_in = draw_at(1400);  // part of it shows
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 1);
  EXPECT_EQ(renderer.stats().sprite_textures, 1);
  draw_at(540);
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 1) << "the same size step: made once";

  // The same pixels as a picture made ahead while the scene changed.
  renderer.keep_only([] {});
  ASSERT_EQ(renderer.stats().sprite_textures, 0);
  renderer.keep_only([&] { EXPECT_GT(renderer.prefetch(shapes, place({960, 540}), {1000, 750}, {0.5f, 0.5f}), 0u); });
  const Image made_ahead = draw_at(1400);
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 2);
  for (int y = 0; y < made_ahead.height(); y += 3)
    for (int x = 0; x < made_ahead.width(); x += 3)
      ASSERT_EQ(made_ahead.get_pixel(x, y), jumped_in.get_pixel(x, y)) << x << "," << y;
}

// Sprites off the frame as a panel slides: on each rasteriser, with another picture moving on the
// frame so every flush compares against the one before.
class OffFrameTest : public EachRasteriser {
 protected:
  std::size_t queued() { return render_detail::CacheAccess::of(renderer.textures()).ahead.queued(); }
  // The shapes picture centred at `at`, `size` large, behind a dot that moves every frame.
  Image draw(const Sprite& s, glm::vec2 at, glm::vec2 size = {1000, 750}, Color colour = Color::white()) {
    ++frames_;
    return frame([&] {
      renderer.draw_sprite(dot_, place({100.0f + static_cast<float>(frames_ % 50), 100}), {40, 40}, {0.5f, 0.5f});
      renderer.draw_sprite(s, place(at), size, {0.5f, 0.5f}, colour);
    });
  }
  // A frame without the picture: the next one has nothing to compare it with.
  void without() {
    ++frames_;
    frame([&] { renderer.draw_sprite(dot_, place({100.0f + static_cast<float>(frames_ % 50), 100}), {40, 40}, {0.5f, 0.5f}); });
  }
  void SetUp() override {
    EachRasteriser::SetUp();
    dot_ = renderer.textures().load("dot.svg");
  }
  Sprite dot_;
  int frames_ = 0;
};

// Sliding up from below the frame, the picture is queued on the prefetch worker while it is still
// off the frame, once, and handed to the frame that first shows part of it: the pixels of that
// frame are those of the same frame with the picture made in it.
TEST_P(OffFrameTest, ASpriteSlidingOntoTheFrameIsMadeAheadOfTheFrameThatShowsIt) {
  const Sprite shapes = renderer.textures().load("shapes.svg");
  draw(shapes, {960, -1012});
  draw(shapes, {960, -1012});
  const int made_before = renderer.stats().sprite_rasterisations;  // the dot
  ASSERT_EQ(queued(), 0u);
  float y = -1012;
  for (; y + 375 + 40 < -1; y += 40) {  // the top edge stays a pixel clear of the frame's bottom
    draw(shapes, {960, y + 40});
    EXPECT_EQ(queued(), 1u) << "queued once, from the first step on, at y " << y + 40;
    EXPECT_EQ(renderer.stats().sprite_rasterisations, made_before) << "nothing made in a frame yet";
  }
  const Image slid_in = draw(shapes, {960, y + 40});  // its top edge now shows
  const int slid_frame = frames_;
  EXPECT_EQ(queued(), 0u) << "handed over";
  EXPECT_EQ(renderer.stats().sprite_rasterisations, made_before + 1);
  draw(shapes, {960, y + 80});
  EXPECT_EQ(renderer.stats().sprite_rasterisations, made_before + 1) << "the same size step: made once";

  renderer.keep_only([] {});
  ASSERT_EQ(renderer.stats().sprite_textures, 0);
  frames_ = slid_frame - 1;  // the dot where it was in the sliding frame
  const Image made_in_frame = draw(shapes, {960, y + 40});
  EXPECT_EQ(renderer.stats().sprite_rasterisations, made_before + 3) << "the dot and the picture, made again";
  ASSERT_EQ(slid_in.width(), made_in_frame.width());
  for (int py = 0; py < slid_in.height(); ++py)
    for (int px = 0; px < slid_in.width(); ++px)
      ASSERT_EQ(slid_in.get_pixel(px, py), made_in_frame.get_pixel(px, py)) << px << "," << py;
}

// A picture off the frame that does not head onto it is never made, nor queued: standing still (a
// pixel clear of each edge), moving away or along the frame, fading, or creeping from afar at a
// pace that would take far longer than a second of frames to arrive.
TEST_P(OffFrameTest, APictureOffTheFrameThatDoesNotHeadOntoItIsNeverMade) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> centres;
    std::vector<float> alphas;  // empty: opaque
  };
  const std::vector<Case> cases{
      {"still below", {{960, 2012}, {960, 2012}, {960, 2012}, {960, 2012}}, {}},
      {"still a pixel above", {{960, 1080 + 376}, {960, 1080 + 376}, {960, 1080 + 376}}, {}},
      {"still a pixel below", {{960, -376}, {960, -376}, {960, -376}}, {}},
      {"still a pixel left", {{-501, 540}, {-501, 540}, {-501, 540}}, {}},
      {"moving away", {{960, 1500}, {960, 1600}, {960, 1700}, {960, 1800}}, {}},
      {"moving along", {{200, 1600}, {600, 1600}, {1000, 1600}, {1400, 1600}}, {}},
      {"creeping from afar", {{960, 2012}, {960, 2011}, {960, 2010}, {960, 2009}}, {}},
      {"fading in, still", {{960, 2012}, {960, 2012}, {960, 2012}}, {0.2f, 0.6f, 1.0f}},
  };
  const Sprite shapes = renderer.textures().load("shapes.svg");
  draw(shapes, {960, 540});
  renderer.keep_only([&] { renderer.prefetch(dot_, place({100, 100}), {40, 40}, {0.5f, 0.5f}); });
  const int made = renderer.stats().sprite_rasterisations;
  for (const Case& c : cases) {
    without();
    for (std::size_t i = 0; i < c.centres.size(); ++i)
      draw(shapes, c.centres[i], {1000, 750}, Color::white().with_alpha(c.alphas.empty() ? 1.0f : c.alphas[i]));
    EXPECT_EQ(queued(), 0u) << c.what;
    EXPECT_EQ(renderer.stats().sprite_rasterisations, made) << c.what;
    EXPECT_EQ(renderer.stats().sprite_textures, 1) << c.what << ": only the dot";
  }
}

PLAYROOMS_EACH_RASTERISER(OffFrameTest);

// A scene change keeps only the pictures the new scene asks for: the old scene's go before the
// new one's first frame, a picture both draw stays made, and a queued one survives the release.
TEST_F(PrefetchTest, KeepOnlyFreesWhatTheNewSceneDoesNotAskFor) {
  const Sprite old_backdrop = renderer.textures().load("shapes.svg");
  const Sprite shared = renderer.textures().load("dot.svg");
  const Sprite fresh = renderer.textures().load("arrow.svg");
  frame([&] {
    renderer.draw_sprite(old_backdrop, place({960, 540}), {1000, 750}, {0.5f, 0.5f});
    renderer.draw_sprite(shared, place({100, 100}), {40, 40}, {0.5f, 0.5f});
  });
  ASSERT_EQ(renderer.stats().sprite_textures, 2);
  renderer.keep_only([&] {
    renderer.prefetch(shared, place({100, 100}), {40, 40}, {0.5f, 0.5f});
    renderer.prefetch(fresh, place({300, 100}), {100, 50}, {0.5f, 0.5f});
  });
  EXPECT_EQ(renderer.stats().sprite_textures, 1) << "only the shared picture is left";
  const Image img = frame([&] {
    renderer.draw_sprite(shared, place({100, 100}), {40, 40}, {0.5f, 0.5f});
    renderer.draw_sprite(fresh, place({300, 100}), {100, 50}, {0.5f, 0.5f});
  });
  EXPECT_EQ(renderer.stats().sprite_rasterisations, 3) << "the shared one was not made again";
  EXPECT_TRUE(near(at(img, 270, 100), red));
  EXPECT_TRUE(near(at(img, 960, 540), grey)) << "the old backdrop is not on the new frame";
  // At the next scene change, a picture the change before asked for but no longer needed goes too.
  renderer.keep_only([] {});
  EXPECT_EQ(renderer.stats().sprite_textures, 0);
}

}  // namespace
}  // namespace engine::test
