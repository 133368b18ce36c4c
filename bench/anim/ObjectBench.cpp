// Frame costs of animation on scene objects. Target: like the bare runner, 500 object tweens
// (with the per-frame check for destroyed and hidden objects) update in at most 0.2 ms.
//
// Workloads (one animate step per iteration):
//   ObjectTweens/500      500 objects with a ping-pong move each, all shown
//   ObjectTweens/hidden   the same with every other object hidden (its tweens held)

#include <benchmark/benchmark.h>

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

void BM_ObjectTweens(benchmark::State& state) {
  const bool hide_half = state.range(0) != 0;
  World::get().clear();
  tween::clear_all();
  for (int i = 0; i < 500; ++i) {
    std::string name = "o";  // (not "o" + ...: GCC 12 warns falsely about that at -O2)
    name += std::to_string(i);
    SceneObject* o = SceneObject::create(name);
    tween::move_to(*o, {5.0f, 3.0f, 0.0f},
                   {.duration = 1.0f + 0.01f * static_cast<float>(i), .loop = LoopType::ping_pong});
    if (hide_half && i % 2 == 1) o->set_active(false);
  }
  for (auto _ : state) {
    Time::advance(1.0 / 60.0);
    tween::update();
  }
  state.counters["tweens"] = static_cast<double>(tween::runner().alive_count());
  tween::clear_all();
  World::get().clear();
}
BENCHMARK(BM_ObjectTweens)->ArgName("hidden")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
