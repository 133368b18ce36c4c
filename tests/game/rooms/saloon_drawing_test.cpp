// Drawing only what changed: over a play of the saloon (scrolling, dragging, props that animate,
// particles, stars that fly), every frame is rasterised incrementally, and at each checkpoint the
// frame equals the same frame drawn from scratch, pixel for pixel. This play also keeps every
// frame of a real room drawn, which headless runs otherwise skip.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

namespace {

using engine::ScriptStep;

::testing::AssertionResult same_frame(const engine::Image& a, const engine::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const engine::Rgb8 p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) {
        if (differing++ == 0) {
          first_x = x;
          first_y = y;
        }
      }
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first_x << ", " << first_y
                                       << ") from the top left";
}

TEST(SaloonDrawing, AFrameDrawnIncrementallyEqualsTheSameFrameDrawnFromScratch) {
  testing_support::HarnessOptions options;
  options.render = true;
  testing_support::GameHarness h(options);
  engine::Renderer& r = *h.renderer();
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene("Saloon");
  h.frames(3);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), "Saloon");

  const auto check = [&](const char* where) {
    const engine::Image incremental = r.capture();
    r.invalidate();
    const engine::Image scratch = r.capture();
    EXPECT_TRUE(same_frame(incremental, scratch)) << where;
  };
  const auto t = [](const char* name) { return engine::ScriptTarget{std::string(name)}; };
  const auto at = [](float x, float y) { return engine::ScriptTarget{glm::vec2(x, y)}; };
  const auto wait = [](double s) {
    ScriptStep w;
    w.kind = ScriptStep::Kind::wait;
    w.seconds = s;
    return w;
  };

  h.advance(0.5);  // props still settling onto the floor
  check("settling");
  h.advance(3);
  const auto before_idle = r.stats();
  h.frames(2);
  check("at rest");
  // Each step below, then a few frames into what it set going (tweens, particles, animations).
  const std::vector<std::pair<const char*, std::vector<ScriptStep>>> play = {
      {"door", {ScriptStep::pointer(ScriptStep::Kind::tap, t("Door4"))}},
      {"coffee", {ScriptStep::pointer(ScriptStep::Kind::tap, t("Coffee"))}},
      {"tap water", {ScriptStep::pointer(ScriptStep::Kind::tap, t("tap"))}},
      {"sink", {ScriptStep::pointer(ScriptStep::Kind::tap, t("sink"))}},
      {"light", {ScriptStep::pointer(ScriptStep::Kind::tap, t("Light"))}},
      {"hidden star", {ScriptStep::pointer(ScriptStep::Kind::tap, t("HiddenStar1"))}},
      {"panel", {ScriptStep::pointer(ScriptStep::Kind::tap, t("CharacterToggle")), wait(1.6),
                 ScriptStep::pointer(ScriptStep::Kind::tap, t("KidButton")), wait(0.6)}},
      {"carry a character", {ScriptStep::drag(t("char1"), at(900, 950), 0.6)}},
      {"scroll the room", {ScriptStep::drag(at(1500, 540), at(700, 560), 0.8)}},
      {"vacuum", {ScriptStep::pointer(ScriptStep::Kind::tap, t("VacumeCleaner")), wait(0.5),
                  ScriptStep::drag(t("VacumeCleaner"), at(700, 170), 1.0)}},
  };
  for (const auto& [name, steps] : play) {
    ASSERT_TRUE(h.run(steps)) << name;
    check(name);
    for (int i = 0; i < 3; ++i) {
      h.frames(7);
      check(name);
    }
  }
  // Every frame of the play was drawn, most of them only in part.
  const auto after = r.stats();
  EXPECT_GT(after.frames_rasterised, before_idle.frames_rasterised + 100);
  EXPECT_LT(after.pixels_redrawn - before_idle.pixels_redrawn,
            static_cast<long long>(after.frames_rasterised - before_idle.frames_rasterised) * 1920 * 1080 / 2);
}

}  // namespace
