// Frame time of a room-sized scene drawn through the component layer: a full-screen background
// and 300 pictures, at 1920 x 1080 offscreen, sprites already cached. Each case runs whole
// engine frames (input, layout, presses, drawing).
//
//   ui_images        300 Image elements in one canvas, upright
//   ui_images_turned 300 Image elements, each rotated and some mirrored
//   world_sprites    300 SpriteRenderer props under the main camera
//   ui_press_test    the layer alone: ordering the 300 images and finding the one under a press

#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Ui.h"

namespace {

// Builds the room as JSON text for SceneLoader. Positions come from modular arithmetic on the
// index, not a random source, so each run lays out the same scene. The props end up either as
// siblings of the background inside the canvas or, with `world` set, as top-level objects after
// it.
std::string scene(bool world, bool turned) {
  std::string items;
  for (int i = 0; i < 300; ++i) {
    // Offsets are centred on zero: x stays in -900..899 and y in -480..479. For i = 20, 1940 %
    // 1800 - 900 gives -760 and 1060 % 960 - 480 gives -380.
    const int x = (i * 97) % 1800 - 900, y = (i * 53) % 960 - 480;
    const char* art = i % 2 ? "art/cup.svg" : "art/star.svg";
    // Turned angles are whole degrees below 360: i = 10 gives 370 % 360 = 10, while i = 0 stays
    // upright.
    const std::string rot = turned ? std::to_string((i * 37) % 360) : "0";
    const std::string scale = turned && i % 3 == 0 ? "[-1, 1, 1]" : "[1, 1, 1]";
    if (!items.empty()) items += ",";
    // World props divide the same offsets by 108, so x = -900 becomes about -8.33. This branch
    // writes no scale, so mirroring applies to the Image elements alone.
    if (world)
      items += R"({"id": "p)" + std::to_string(i) + R"(", "transform": {"pos": [)" + std::to_string(x / 108.0) + "," +
               std::to_string(y / 108.0) + R"(, 0], "rot": )" + rot + R"(}, "components": [{"type": "SpriteRenderer", "sprite": ")" +
               art + R"("}]})";
    else
      items += R"({"id": "p)" + std::to_string(i) + R"(", "transform": {"pos": [)" + std::to_string(x) + "," +
               std::to_string(y) + R"(], "size": [96, 96], "rot": )" + rot + R"(, "scale": )" + scale +
               R"(}, "components": [{"type": "Image", "sprite": ")" + art + R"("}]})";
  }
  const std::string canvas_children =
      R"([{"id": "bg", "transform": {"size": [1920, 1080]}, "components": [{"type": "Image", "sprite": "art/room.svg"}]})" +
      (world ? std::string() : "," + items) + "]";
  return R"([{"id": "cam", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]}, "components": [{"type": "Camera"}]},
             {"id": "canvas", "components": [{"type": "Canvas", "world_camera": "@cam", "sorting_order": -1}],
              "children": )" +
         canvas_children + "}" + (world ? "," + items : std::string()) + "]";
}

// Google Benchmark may call this several times per case while it picks an iteration count, so the
// world is cleared and the scene rebuilt on every call, outside the timed loop.
void run_scene(benchmark::State& state, bool world, bool turned, bool press_test = false) {
  engine::log::set_console(false);
  engine::Project::set_content_root(BENCH_UI_CONTENT);
  engine::ui::register_all();
  engine::Engine::install_frame_hooks();
  engine::Renderer renderer;
  engine::RendererOptions ro;
  ro.headless = true;
  if (!renderer.init(ro)) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  engine::ui::set_renderer(&renderer);
  engine::World::get().clear();
  engine::Time::reset();
  auto r = engine::SceneLoader::build_text(scene(world, turned), "bench");
  if (!r.ok()) {
    state.SkipWithError(r.problems.front().c_str());
    return;
  }
  engine::SceneLoader::activate(r.roots);
  for (int i = 0; i < 3; ++i) engine::World::get().frame(1.0 / 60);  // rasterise and cache every sprite
  if (press_test) {
    // No frame runs inside this loop, so the press is tested against the state left by the three
    // warm-up frames. The point is the middle of the 1920 x 1080 screen.
    for (auto _ : state) benchmark::DoNotOptimize(engine::ui::EventSystem::raycast({960, 540}));
  } else {
    for (auto _ : state) engine::World::get().frame(1.0 / 60);
  }
  state.counters["sprite_textures"] = renderer.stats().sprite_textures;
  engine::World::get().clear();
  // The renderer is a local, so the ui layer must let go of its pointer before this function
  // returns and destroys it.
  engine::ui::set_renderer(nullptr);
}

void ui_images(benchmark::State& s) { run_scene(s, false, false); }
void ui_images_turned(benchmark::State& s) { run_scene(s, false, true); }
void world_sprites(benchmark::State& s) { run_scene(s, true, false); }
// Uses the same upright scene as ui_images, so its time can be set against that case's whole
// frame.
void ui_press_test(benchmark::State& s) { run_scene(s, false, false, true); }

}  // namespace

BENCHMARK(ui_images)->Unit(benchmark::kMillisecond);
BENCHMARK(ui_images_turned)->Unit(benchmark::kMillisecond);
BENCHMARK(world_sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(ui_press_test)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
