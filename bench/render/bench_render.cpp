// Rendering workloads on the headless software renderer at 1920x1080 (the slowest backend we
// ship; tablets draw on the GPU). Targets: a 300-sprite room frame at most 8 ms; the first
// rasterisation of a full-screen SVG backdrop at most 40 ms; drawing it cached at most 1 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SvgRaster.h"

namespace {

using engine::Color;
using engine::Renderer;
using engine::Sprite;

Renderer& renderer() {
  static Renderer* r = [] {
    engine::log::set_console(false);
    auto* made = new Renderer;
    engine::RendererOptions options;
    options.headless = true;
    made->init(options);
    made->textures().set_content_root(RENDER_BENCH_CONTENT);
    return made;
  }();
  return *r;
}

glm::mat3 place(glm::vec2 position, float degrees, glm::vec2 scale) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  m[2] = glm::vec3(position, 1);
  return m;
}

struct Placed {
  Sprite sprite;
  glm::vec2 position;
  glm::vec2 scale;
  float degrees;
  float spin;  // degrees a frame
  Color colour;
};

// A room's worth of props and characters: mostly upright at design size, some mirrored, some
// lifted (scale 0.6), some spinning, a few fading.
std::vector<Placed> make_scene(bool upright_only) {
  Renderer& r = renderer();
  const Sprite kinds[] = {r.textures().load("art/kid.svg"), r.textures().load("art/chair.svg"),
                          r.textures().load("art/cup.svg"), r.textures().load("art/star.svg")};
  std::vector<Placed> scene;
  std::uint32_t seed = 12345;
  const auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int i = 0; i < 300; ++i) {
    Placed p{kinds[i % 4], {static_cast<float>(next(1920)), static_cast<float>(next(1080))}, {1, 1}, 0, 0, Color::white()};
    switch (upright_only ? 9 : next(10)) {
      case 0: p.scale = {-1, 1}; break;
      case 1: p.scale = {0.6f, 0.6f}; break;
      case 2: p.spin = 3; break;
      case 3:
        if (next(2) == 0) p.colour = Color{1, 1, 1, 0.5f};
        break;
      default: break;
    }
    scene.push_back(p);
  }
  return scene;
}

void draw_scene(const Sprite& backdrop, std::vector<Placed>& scene) {
  Renderer& r = renderer();
  r.begin_frame(Color::black());
  r.draw_sprite(backdrop, place({960, 540}, 0, {1, 1}), {1920, 1080}, {0.5f, 0.5f});
  for (Placed& p : scene) {
    p.degrees += p.spin;
    r.draw_sprite(p.sprite, place(p.position, p.degrees, p.scale), p.sprite.native_size(), {0.5f, 0.5f}, p.colour);
  }
  r.end_frame();
}

void BM_Frame300Sprites(benchmark::State& state) {
  const Sprite backdrop = renderer().textures().load("art/room_background.svg");
  std::vector<Placed> scene = make_scene(state.range(0) == 1);
  draw_scene(backdrop, scene);  // rasterise everything once
  for (auto _ : state) {
    renderer().invalidate();  // the whole frame, as before incremental drawing
    draw_scene(backdrop, scene);
  }
}
// 0: the mixed room; 1: every sprite upright at design size.
BENCHMARK(BM_Frame300Sprites)->ArgName("upright_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BackdropFirstRasterisation(benchmark::State& state) {
  Renderer& r = renderer();
  const Sprite backdrop = r.textures().load("art/room_background.svg");
  for (auto _ : state) {
    state.PauseTiming();
    r.release_unused();  // nothing drawn since the last call: every texture goes
    r.release_unused();
    r.invalidate();
    r.begin_frame(Color::black());
    state.ResumeTiming();
    r.draw_sprite(backdrop, place({960, 540}, 0, {1, 1}), {1920, 1080}, {0.5f, 0.5f});
    r.end_frame();
  }
}
BENCHMARK(BM_BackdropFirstRasterisation)->Unit(benchmark::kMillisecond)->UseRealTime();

// The backdrop's rasterisation alone on 1, 2 and 4 threads (what a device with fewer cores gets).
void BM_BackdropRasterThreads(benchmark::State& state) {
  std::ifstream in(std::string(RENDER_BENCH_CONTENT) + "/art/room_background.svg", std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::render_detail::SoftImage image;
  for (auto _ : state) {
    engine::render_detail::rasterise_svg(svg, 1920, 1080, image, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(image.pixels.get());
  }
}
BENCHMARK(BM_BackdropRasterThreads)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackdropCachedDraw(benchmark::State& state) {
  Renderer& r = renderer();
  const Sprite backdrop = r.textures().load("art/room_background.svg");
  r.begin_frame(Color::black());
  r.draw_sprite(backdrop, place({960, 540}, 0, {1, 1}), {1920, 1080}, {0.5f, 0.5f});
  r.end_frame();
  for (auto _ : state) {
    state.PauseTiming();
    r.invalidate();  // an unchanged frame would not be drawn at all: measure the drawing
    r.begin_frame(Color::black());
    state.ResumeTiming();
    r.draw_sprite(backdrop, place({960, 540}, 0, {1, 1}), {1920, 1080}, {0.5f, 0.5f});
    r.end_frame();
  }
}
BENCHMARK(BM_BackdropCachedDraw)->Unit(benchmark::kMillisecond);

// The 300-sprite room standing still: recorded, compared with the frame shown, not drawn.
void BM_Frame300SpritesUnchanged(benchmark::State& state) {
  const Sprite backdrop = renderer().textures().load("art/room_background.svg");
  std::vector<Placed> scene = make_scene(false);
  for (Placed& p : scene) p.spin = 0;
  draw_scene(backdrop, scene);
  for (auto _ : state) draw_scene(backdrop, scene);
}
BENCHMARK(BM_Frame300SpritesUnchanged)->Unit(benchmark::kMicrosecond);

// One sprite of the 300 moving: only the region it left and the one it reached are redrawn.
void BM_Frame300SpritesOneMoving(benchmark::State& state) {
  const Sprite backdrop = renderer().textures().load("art/room_background.svg");
  std::vector<Placed> scene = make_scene(false);
  for (Placed& p : scene) p.spin = 0;
  scene[150].spin = 3;
  draw_scene(backdrop, scene);
  for (auto _ : state) draw_scene(backdrop, scene);
}
BENCHMARK(BM_Frame300SpritesOneMoving)->Unit(benchmark::kMicrosecond);

// Twenty cached labels a frame (buttons, counters, titles).
void BM_Text20Cached(benchmark::State& state) {
  Renderer& r = renderer();
  engine::TextStyle style;
  style.font_size = 40;
  style.h_align = engine::HAlign::centre;
  const char* labels[] = {"Play", "Back", "Settings", "Stars: 12", "Kitchen", "Saloon", "Library", "Dentist",
                          "Mail office", "Achievements", "More games", "Share", "Tea time!", "Well done",
                          "Gift box", "Music", "Sound", "Rate us", "Close", "Yes"};
  const auto draw = [&] {
    r.invalidate();  // drawn whole each time, as a changed frame would be
    r.begin_frame(Color::white());
    for (int i = 0; i < 20; ++i)
      r.draw_text(labels[i], place({100.0f + (i % 4) * 450.0f, 100.0f + (i / 4) * 180.0f}, 0, {1, 1}), {400, 120},
                  {0, 0}, style, Color::black());
    r.end_frame();
  };
  draw();
  for (auto _ : state) draw();
}
BENCHMARK(BM_Text20Cached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
