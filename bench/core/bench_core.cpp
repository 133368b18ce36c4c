// Core engine workloads: update dispatch, waiting routines, scene file loading.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Project.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

// A behaviour with next to no work of its own, so the timings show mainly the engine's cost around
// it. The reflected fields are the ones the scene texts below set by name.
struct Spinner : engine::Behaviour {
  float angle = 0;
  float speed = 1;
  engine::Ref<engine::SceneObject> target;
  static void reflect(engine::TypeBuilder<Spinner>& t) {
    t.field("speed", &Spinner::speed);
    t.field("target", &Spinner::target);
  }
  void update() override { angle += speed * engine::Time::delta_time(); }
  // At 1/60 s a frame this wait takes 60 million frames, so the routines stay waiting throughout
  // the measurement.
  engine::Routine<> wait_long() { co_await engine::seconds(1e6); }
};

// Every workload calls this first, so that objects and time left by an earlier one do not count in
// its result. The type is registered here too, before any scene text names it.
void reset() {
  engine::log::set_console(false);
  engine::World::get().clear();
  engine::Time::reset();
  engine::register_type<Spinner>("Spinner");
}

// Target: at most 30 ns per behaviour per frame.
void update_dispatch(benchmark::State& state) {
  reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::SceneObject::create("o")->add_component<Spinner>();
  // One untimed frame takes the new behaviours' first-frame work out of the measurement.
  engine::World::get().frame(1.0 / 60);
  for (auto _ : state) engine::World::get().frame(1.0 / 60);
  // The rate flag multiplies n by the iterations and divides by the time; inverting gives seconds
  // per behaviour. A 60 us frame with 2000 behaviours comes out as 30 ns.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::World::get().clear();
}
BENCHMARK(update_dispatch)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Target: at most 0.3 ms per frame for the resume pass over 10,000 waiting routines.
void waiting_routines(benchmark::State& state) {
  reset();
  auto* o = engine::SceneObject::create("o");
  auto& s = o->add_component<Spinner>();
  // All routines belong to the same behaviour, so its own update adds almost nothing to the resume
  // pass.
  for (int i = 0; i < state.range(0); ++i) s.start_routine(s.wait_long());
  for (auto _ : state) engine::World::get().frame(1.0 / 60);
  engine::World::get().clear();
}
BENCHMARK(waiting_routines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Target: at most 15 ms to parse and instantiate a 500-object scene file.
void load_scene_file(benchmark::State& state) {
  reset();
  std::string text = "[";
  // Each object targets the next one, which mostly appears later in the text, and the modulo leads
  // the last back to "o0". Loading therefore has to resolve references to objects it has not read
  // yet.
  for (int i = 0; i < state.range(0); ++i) {
    text += fmt::format(
        R"({}{{"id": "o{}", "name": "object {}", "transform": {{"pos": [{}, {}], "rot": {}, "scale": [1, 1]}},
            "components": [{{"type": "Spinner", "speed": {}, "target": "@o{}"}}]}})",
        i ? "," : "", i, i, i * 3, i * 2, i % 360, i * 0.5, (i + 1) % static_cast<int>(state.range(0)));
  }
  text += "]";
  for (auto _ : state) {
    auto r = engine::SceneLoader::build_text(text, "bench");
    engine::SceneLoader::activate(r.roots);
    // Clearing is left out of the time, but has to happen, or each iteration would load into a
    // fuller world.
    state.PauseTiming();
    engine::World::get().clear();
    state.ResumeTiming();
  }
}
BENCHMARK(load_scene_file)->Arg(500)->Unit(benchmark::kMillisecond);

// Target: the same 500 objects as 50 instances of a 10-object template, each with overrides, within
// the budget of the plain file.
void load_scene_of_instances(benchmark::State& state) {
  reset();
  // The process id keeps runs at the same time from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() / fmt::format("playrooms-bench-{}", ::getpid());
  std::filesystem::create_directories(dir / "prefabs");
  {
    // The inner block closes the stream, so the template is fully written before anything loads
    // it.
    std::ofstream tpl(dir / "prefabs/ten.json");
    tpl << R"({"id": "root", "name": "Ten", "components": [{"type": "Spinner", "speed": 1, "target": "@k8"}], "children": [)";
    // Nine children and the root make the ten objects of one instance.
    for (int k = 0; k < 9; ++k)
      tpl << fmt::format(R"({}{{"id": "k{}", "name": "kid {}", "transform": {{"pos": [{}, 0]}},
          "components": [{{"type": "Spinner", "speed": {}, "target": "@root"}}]}})", k ? "," : "", k, k, k * 10, k);
    tpl << "]}";
  }
  engine::Project::set_content_root(dir);
  std::string text = "[";
  // 500 objects become 50 instances. Each overrides its root's target with "k3" of the next
  // instance and the speed of its own "k5", so references across instances are resolved as well.
  const int n = static_cast<int>(state.range(0)) / 10;
  for (int i = 0; i < n; ++i)
    text += fmt::format(R"({}{{"prefab": "ten", "id": "t{}", "transform": {{"pos": [{}, {}]}},
        "components": {{"Spinner": {{"target": "@t{}/k3"}}}}, "set": {{"k5": {{"components": {{"Spinner": {{"speed": {}}}}}}}}}}})",
                        i ? "," : "", i, i * 3, i * 2, (i + 1) % n, i * 0.5);
  text += "]";
  for (auto _ : state) {
    auto r = engine::SceneLoader::build_text(text, "bench");
    // Reports the first problem as an error, so a load that failed does not pass for a fast one.
    if (!r.ok()) state.SkipWithError(r.problems.front().c_str());
    engine::SceneLoader::activate(r.roots);
    state.PauseTiming();
    engine::World::get().clear();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(load_scene_of_instances)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
