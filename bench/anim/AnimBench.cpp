// Frame costs of the animation machinery. Target: 500 running tweens update in at most 0.2 ms.
//
// Workloads (one update of the runner or emitter per iteration):
//   Tweens/value     500 position tweens, mixed eases, ping-pong
//   Tweens/masked    500 tweens writing x only (a get per write)
//   Tweens/path      500 smooth path tweens through 6 points, looping
//   Tweens/punch     500 looping punch-scale tweens
//   Particles        one emitter holding about 1000 particles
//   ClipSample       a 12-track clip sampled each frame

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSim.h"
#include "engine/anim/TweenRunner.h"

namespace {

using namespace engine;

constexpr int kTweens = 500;
// A fixed step makes each iteration advance by the same amount, whatever the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

enum class Workload { value, masked, path, punch };

void BM_Tweens(benchmark::State& state) {
  const auto workload = static_cast<Workload>(state.range(0));
  // Sized once here and not resized afterwards: the tweens' get and set hold pointers into this
  // storage, which a reallocation would leave dangling.
  std::vector<glm::vec3> values(kTweens, glm::vec3(0.0f));
  TweenRunner runner;
  for (int i = 0; i < kTweens; ++i) {
    glm::vec3* v = &values[static_cast<std::size_t>(i)];
    TweenDesc d;
    // Each tween gets its own owner, counted from 1, so no two share an owner and property.
    d.owner = static_cast<TweenOwner>(i + 1);
    d.property = TweenProperty::position;
    d.get = [v] { return *v; };
    d.set = [v](glm::vec3 x) { *v = x; };
    // Durations run from 1.00 s to 5.99 s, which keeps the tweens from all turning round in the
    // same frame.
    d.duration = 1.0f + 0.01f * static_cast<float>(i);
    d.loop = LoopType::ping_pong;
    // Cycles through the eases numbered below spring; the modulo leaves spring itself out.
    d.ease = static_cast<Ease>(i % static_cast<int>(Ease::spring));
    switch (workload) {
      case Workload::value: d.to = glm::vec3(5.0f, 3.0f, 0.0f); break;
      case Workload::masked:
        d.to = glm::vec3(5.0f, 0.0f, 0.0f);
        // Only x is written, so the setter's whole vector needs y and z from get first.
        d.axes = {true, false, false};
        break;
      case Workload::path:
        d.path = {{1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 2, 0}, {5, 1, 0}, {6, 0, 0}};
        d.loop = LoopType::loop;
        break;
      case Workload::punch:
        d.property = TweenProperty::scale;
        d.punch = glm::vec3(0.3f, 0.3f, 0.0f);
        d.loop = LoopType::loop;
        break;
    }
    runner.start(std::move(d));
  }
  // Done before the timed loop, so the cost of beginning is not part of the result.
  runner.update(kFrame, kFrame);  // every tween begins here
  for (auto _ : state) {
    runner.update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  // Shows whether the load held: the tweens all repeat, so a figure below 500 would mean that some
  // had ended.
  state.counters["tweens"] = static_cast<double>(runner.alive_count());
}
BENCHMARK(BM_Tweens)
    ->ArgName("workload")
    ->Arg(static_cast<int>(Workload::value))
    ->Arg(static_cast<int>(Workload::masked))
    ->Arg(static_cast<int>(Workload::path))
    ->Arg(static_cast<int>(Workload::punch))
    ->Unit(benchmark::kMicrosecond);

void BM_Particles(benchmark::State& state) {
  ParticleConfig c;
  // 500 particles a second living 2 s on average settle at about 1000. Even if all lived the full
  // 2.5 s there would be 1250, so the cap of 2000 is not reached.
  c.rate = 500.0f;
  c.lifetime = {1.5f, 2.5f};
  c.spread = 45.0f;
  c.gravity = {0.0f, -9.8f};
  c.max_particles = 2000;
  ParticleSim sim(c);
  sim.play();
  // 180 frames are 3 s, longer than the longest lifetime, so births and deaths balance before
  // timing starts.
  for (int i = 0; i < 180; ++i) sim.update(kFrame);
  for (auto _ : state) {
    sim.update(kFrame);
    benchmark::DoNotOptimize(sim.particles().data());
  }
  state.counters["alive"] = static_cast<double>(sim.particles().size());
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

void BM_ClipSample(benchmark::State& state) {
  std::string text = R"({"wrap": "loop", "tracks": [)";
  const char* properties[] = {"position.x", "position.y", "rotation.z", "scale.x", "scale.y", "color.a"};
  // Two parts with six properties each: i = 7 gives "part1" and "position.y".
  for (int i = 0; i < 12; ++i) {
    if (i) text += ",";
    text += R"({"path": "part)" + std::to_string(i / 6) + R"(", "property": ")" + properties[i % 6] +
            R"(", "keys": [{"t": 0, "value": 0}, {"t": 0.5, "value": 1}, {"t": 1, "value": 0}, {"t": 2, "value": 3}]})";
  }
  text += "]}";
  const auto clip = AnimationClip::parse(text, "bench");
  // One vector serves all iterations, so its storage can be reused between samples.
  std::vector<ClipSample> out;
  float t = 0.0f;
  for (auto _ : state) {
    clip->sample(t += kFrame, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ClipSample)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
