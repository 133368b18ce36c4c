// The whole game: the saloon's frame, the tap on a loading scene's prompt, cold starts and the
// peak memory of each scene.
//
//   Saloon/idle/<every|demand>      a settled saloon, nothing touched: per-frame time; "every"
//                                   rasterises every frame (as a window does), "demand" records
//                                   only (a headless run nobody captures)
//   Saloon/carried/<every|demand>   the same with the hair brush carried around by the pointer
//   TapToRoom                       tap on "TapToContinue" -> the first frame drawn in the saloon
//   ColdStart/<headless|window>     the executable started, one frame drawn, stopped (wall time,
//                                   so an upper bound of the time to the first frame; counter
//                                   peak_MiB, through GNU time); the window needs DISPLAY
//                                   (scripts/bench starts Xvfb when it can)
//   FirstFrame/window               the executable started until its log says the first frame
//                                   was shown in the window (what a player waits for); counter
//                                   exit_ms, the whole run
//   PeakMemory/<scene>              a headless run of the scene for 3 s with a screenshot: peak MiB

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessGame.h"
#include "Types.h"
#include "app/overlay/ServiceOverlay.h"
#include "engine/app/Config.h"
#include "engine/app/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenSpace.h"
#include "services/Runtime.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path temp_dir(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / ("playrooms-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// The game as main() starts it, headless, at `scene`.
class Game {
 public:
  explicit Game(bool draw_every_frame, const std::string& scene) : data_(temp_dir("game")) {
    static const bool registered = [] {
      register_types();
      return true;
    }();
    (void)registered;
    start_headless_game(data_, draw_every_frame);
    if (scene != engine::Project::scenes().front().name) engine::SceneManager::load_scene(scene);
    frames(3);
  }
  ~Game() {
    engine::Engine::stop();
    services::stop();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  void frame() { engine::World::get().frame(1.0 / 60.0); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void pointer(engine::InputEvent::Type type, glm::vec2 at) {
    engine::Input::inject(engine::InputEvent::pointer(type, engine::PointerSource::mouse, 0, at));
  }
  glm::vec2 screen_of(const char* name) {
    engine::SceneObject* o = engine::SceneObject::find(name);
    return o ? engine::ui::screen_point_of(*o).value_or(glm::vec2(960, 540)) : glm::vec2(960, 540);
  }

 private:
  fs::path data_;
};

void BM_SaloonIdle(benchmark::State& state) {
  Game game(state.range(0) == 1, "Saloon");
  game.frames(4 * 60);  // settled: props on the floor, the achievements panel away
  const auto before = engine::Engine::renderer()->stats();
  for (auto _ : state) game.frame();
  const auto after = engine::Engine::renderer()->stats();
  state.counters["redrawn_px_per_frame"] =
      static_cast<double>(after.pixels_redrawn - before.pixels_redrawn) / static_cast<double>(state.iterations());
}

void BM_SaloonCarried(benchmark::State& state) {
  Game game(state.range(0) == 1, "Saloon");
  game.frames(4 * 60);
  const glm::vec2 start = game.screen_of("HairBrush");
  game.pointer(engine::InputEvent::Type::pointer_down, start);
  game.frames(2);
  long n = 0;
  const auto before = engine::Engine::renderer()->stats();
  for (auto _ : state) {
    const float t = static_cast<float>(++n % 240) / 240.f * 6.2831853f;
    game.pointer(engine::InputEvent::Type::pointer_move, start + glm::vec2(300.f * std::sin(t), 120.f * std::sin(2 * t)));
    game.frame();
  }
  const auto after = engine::Engine::renderer()->stats();
  state.counters["redrawn_px_per_frame"] =
      static_cast<double>(after.pixels_redrawn - before.pixels_redrawn) / static_cast<double>(state.iterations());
  game.pointer(engine::InputEvent::Type::pointer_up, start);
  game.frames(2);
}

void BM_TapToRoom(benchmark::State& state) {
  Game game(true, "Selection");
  double frames_taken = 0;
  for (auto _ : state) {
    // Nothing of the room is cached yet.
    engine::Engine::renderer()->release_unused();
    engine::Engine::renderer()->release_unused();
    engine::SceneManager::load_scene("Loading_Saloon");
    game.frames(2);
    for (int i = 0; i < 60 * 20 && !engine::SceneObject::find("Prompt"); ++i) game.frame();
    game.frames(5);
    const auto t0 = Clock::now();
    game.pointer(engine::InputEvent::Type::pointer_down, game.screen_of("TapToContinue"));
    game.frame();
    game.pointer(engine::InputEvent::Type::pointer_up, game.screen_of("TapToContinue"));
    int n = 1;
    for (; n < 30 && engine::SceneManager::active_scene_name() != "Saloon"; ++n) game.frame();
    game.frame();  // the first frame drawn in the room
    ++n;
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    frames_taken += n;
    engine::SceneManager::load_scene("Selection");
    game.frames(2);
  }
  state.counters["frames"] = frames_taken / static_cast<double>(state.iterations());
}

// Runs the executable; returns wall seconds and sets its peak resident MiB. GNU time measures
// the peak: a child forked from this process would report this process's own size.
double run_exe(const std::string& args, bool window, double& peak_mib) {
  const fs::path dir = temp_dir("exe");
  const fs::path peak_file = dir / "peak.txt";
  const std::string cmd = "/usr/bin/time -f %M -o '" + peak_file.string() + "' '" + PLAYROOMS_EXE + "' --content '" +
                          GAME_CONTENT + "' --data-dir '" + (dir / "data").string() + "' " + (window ? "" : "--headless ") +
                          args + " >/dev/null 2>&1";
  const auto t0 = Clock::now();
  const int rc = std::system(cmd.c_str());
  const auto t1 = Clock::now();
  (void)rc;
  std::ifstream in(peak_file);
  double kib = 0;
  in >> kib;
  peak_mib = kib / 1024.0;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return std::chrono::duration<double>(t1 - t0).count();
}

// Runs the windowed executable for one frame; returns the seconds until it logged the first frame
// shown (-1 when it never did) and sets the seconds until it ended.
double run_to_first_frame(double& exit_seconds) {
  const fs::path dir = temp_dir("first");
  const std::string cmd = std::string("'") + PLAYROOMS_EXE + "' --content '" + GAME_CONTENT + "' --data-dir '" +
                          (dir / "data").string() + "' --seconds 0.0166 2>&1";
  const auto t0 = Clock::now();
  double shown = -1;
  if (FILE* out = ::popen(cmd.c_str(), "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
      if (shown < 0 && std::string_view(line).find("Renderer: first frame shown") != std::string_view::npos)
        shown = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    ::pclose(out);
  }
  exit_seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return shown;
}

void BM_FirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb (scripts/bench starts it when installed)");
    return;
  }
  double exit_sum = 0;
  for (auto _ : state) {
    double exit_seconds = 0;
    const double shown = run_to_first_frame(exit_seconds);
    if (shown < 0) {
      state.SkipWithError("the game never logged its first frame shown");
      return;
    }
    state.SetIterationTime(shown);
    exit_sum += exit_seconds;
  }
  state.counters["exit_ms"] = 1000.0 * exit_sum / static_cast<double>(state.iterations());
}

void BM_ColdStart(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb (scripts/bench starts it when installed)");
    return;
  }
  double peak = 0, peak_sum = 0;
  for (auto _ : state) {
    state.SetIterationTime(run_exe("--seconds 0.0166", window, peak));
    peak_sum += peak;
  }
  state.counters["peak_MiB"] = peak_sum / static_cast<double>(state.iterations());
}

void BM_PeakMemory(benchmark::State& state, std::string scene, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  double peak = 0;
  for (auto _ : state) state.SetIterationTime(run_exe("--scene " + scene + " --seconds 3 --screenshot /dev/null", window, peak));
  state.counters["peak_MiB"] = peak;
}

BENCHMARK(BM_SaloonIdle)->Name("Saloon/idle")->ArgName("every")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaloonCarried)->Name("Saloon/carried")->ArgName("every")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapToRoom)->Name("TapToRoom")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStart)->Name("ColdStart")->ArgName("window")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame)->Name("FirstFrame/window")->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, splash, "splash", false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, menu, "'main menu'", false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, Selection, "Selection", false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, Loading_Saloon, "Loading_Saloon", false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, Saloon, "Saloon", false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, Saloon_window, "Saloon", true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
