// The engine's 2D physics step against the same world stepped with raw Box2D.
// Target: engine / raw at most 1.3.
//
// Scene: 20 static floors, 10 dynamic boxes resting on each (200), one kinematic trigger item
// swept along the row of boxes every step. Each floor and the item carry a behaviour that counts
// the contact events it hears. The engine step includes transform sync, write-back and delivery.
//
// Workloads:
//   Step/engine/resting   engine step, boxes allowed to sleep (the usual resting case)
//   Step/raw/resting      raw b2World::Step of the same bodies
//   Step/engine/awake     as above with sleeping off (every box simulated every step)
//   Step/raw/awake
//   Ratio/resting, Ratio/awake   both worlds stepped alternately in one loop; counter "ratio"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "RawBox.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kFloors = 20;
constexpr int kPerFloor = 10;
constexpr float kStep = 0.02f;

struct Counter : Behaviour {
  long heard = 0;
  void on_trigger_enter_2d(Collider2D&) override { ++heard; }
  void on_trigger_stay_2d(Collider2D&) override { ++heard; }
  void on_trigger_exit_2d(Collider2D&) override { ++heard; }
  void on_collision_enter_2d(const Collision2D&) override { ++heard; }
  void on_collision_stay_2d(const Collision2D&) override { ++heard; }
  void on_collision_exit_2d(const Collision2D&) override { ++heard; }
};

glm::vec2 floor_pos(int f) { return {static_cast<float>(f % 5) * 14.f, static_cast<float>(f / 5) * 4.f}; }
glm::vec2 box_pos(int f, int i) { return floor_pos(f) + glm::vec2(-5.4f + 1.2f * static_cast<float>(i), 0.9f); }
// The item sweeps back and forth across the boxes of floor 0.
glm::vec2 item_pos(long step) {
  const float t = static_cast<float>(step % 300) / 150.f;
  return floor_pos(0) + glm::vec2(-6.f + 12.f * (t < 1 ? t : 2 - t), 0.9f);
}

class EngineScene {
 public:
  explicit EngineScene(bool sleep) {
    register_physics_types();
    register_type<Counter>("Counter");
    World::get().clear();
    detail::PhysicsWorld::get().world().SetAllowSleeping(sleep);
    for (int f = 0; f < kFloors; ++f) {
      auto* o = SceneObject::create("floor");
      o->transform().set_position({floor_pos(f), 0});
      o->add_component<BoxCollider2D>().set_size({13, 1});
      o->add_component<Counter>();
      for (int i = 0; i < kPerFloor; ++i) {
        auto* b = SceneObject::create("box");
        b->transform().set_position({box_pos(f, i), 0});
        b->add_component<BoxCollider2D>().set_size({0.8f, 0.8f});
        b->add_component<Rigidbody2D>();
      }
    }
    item_ = SceneObject::create("item");
    item_->transform().set_position({item_pos(0), 0});
    auto& c = item_->add_component<BoxCollider2D>();
    c.set_size({0.5f, 0.5f});
    c.set_trigger(true);
    item_->add_component<Rigidbody2D>().set_body_type(BodyType2D::kinematic);
    item_->add_component<Counter>();
    for (int i = 0; i < 150; ++i) step();  // settle
  }
  ~EngineScene() { World::get().clear(); }
  void step() {
    item_->transform().set_position({item_pos(++n_), 0});
    Physics2D::simulate(kStep);
  }

 private:
  SceneObject* item_ = nullptr;
  long n_ = 0;
};

class RawScene {
 public:
  explicit RawScene(bool sleep) : world_(b2Vec2(0, -9.81f)) {
    world_.SetAllowSleeping(sleep);
    for (int f = 0; f < kFloors; ++f) {
      add(b2_staticBody, floor_pos(f), {13, 1}, false);
      for (int i = 0; i < kPerFloor; ++i) add(b2_dynamicBody, box_pos(f, i), {0.8f, 0.8f}, false);
    }
    item_ = add(b2_kinematicBody, item_pos(0), {0.5f, 0.5f}, true);
    for (int i = 0; i < 150; ++i) step();
  }
  void step() {
    const glm::vec2 p = item_pos(++n_);
    item_->SetTransform(b2Vec2(p.x, p.y), 0);
    item_->SetAwake(true);  // as any Box2D user must, or a resting kinematic sensor stops sensing
    world_.Step(kStep, 8, 3);
  }
  const b2World& world() const { return world_; }

 private:
  b2Body* add(b2BodyType type, glm::vec2 pos, glm::vec2 size, bool sensor) {
    return bench::add_raw_box(world_, type, pos, size, sensor);
  }
  b2World world_;
  b2Body* item_ = nullptr;
  long n_ = 0;
};

int awake_bodies(const b2World& w) {
  int n = 0;
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->GetType() != b2_staticBody;
  return n;
}

void BM_EngineStep(benchmark::State& state) {
  EngineScene scene(state.range(0) == 0);
  for (auto _ : state) scene.step();
  state.counters["awake_bodies"] = awake_bodies(detail::PhysicsWorld::get().world());
  state.counters["contacts"] = detail::PhysicsWorld::get().world().GetContactCount();
  state.counters["bodies"] = detail::PhysicsWorld::get().world().GetBodyCount();
}

void BM_RawStep(benchmark::State& state) {
  RawScene scene(state.range(0) == 0);
  for (auto _ : state) scene.step();
  state.counters["awake_bodies"] = awake_bodies(scene.world());
  state.counters["contacts"] = scene.world().GetContactCount();
  state.counters["bodies"] = scene.world().GetBodyCount();
}

// Out of line so that an instruction profile can count the loop's steps alone
// (callgrind --toggle-collect='*measured_step*'), without the settling steps.
template <class Scene>
__attribute__((noinline)) void measured_step(Scene& scene) {
  scene.step();
}

// The raw worlds of the alternating runs, both built at the first run, before any engine scene and
// on the heap as the engine's world is: where Box2D's blocks fall on cache lines then follows
// neither the engine's allocations nor the runs before (the benchmark library runs a case several
// times). Box2D's step at rest walks every body and contact, and that placement alone moved the
// ratio by several percent with no change in the work.
RawScene& yardstick(bool sleep) {
  static const std::array<std::unique_ptr<RawScene>, 2> scenes = {std::make_unique<RawScene>(true),
                                                                  std::make_unique<RawScene>(false)};
  return *scenes[sleep ? 0 : 1];
}

void BM_Ratio(benchmark::State& state) {
  const bool sleep = state.range(0) == 0;
  RawScene& raw_scene = yardstick(sleep);
  // PLAYROOMS_BENCH_HEAP_SHIFT=N moves everything the engine scene allocates by N bytes: the ratio
  // over a few shifts tells a change in the engine's work from a luckier placement of its blocks.
  const char* shift_env = std::getenv("PLAYROOMS_BENCH_HEAP_SHIFT");
  const auto shift = std::make_unique<char[]>(shift_env ? std::strtoul(shift_env, nullptr, 10) : 0);
  EngineScene engine_scene(sleep);
  using Clock = std::chrono::steady_clock;
  Clock::duration engine_time{}, raw_time{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    measured_step(engine_scene);
    const auto t1 = Clock::now();
    measured_step(raw_scene);
    const auto t2 = Clock::now();
    engine_time += t1 - t0;
    raw_time += t2 - t1;
  }
  const double e = std::chrono::duration<double, std::micro>(engine_time).count() / static_cast<double>(state.iterations());
  const double r = std::chrono::duration<double, std::micro>(raw_time).count() / static_cast<double>(state.iterations());
  state.counters["engine_us"] = e;
  state.counters["raw_us"] = r;
  state.counters["ratio"] = e / r;
}

BENCHMARK(BM_EngineStep)->Name("Step/engine")->ArgName("awake")->Arg(0)->Arg(1);
BENCHMARK(BM_RawStep)->Name("Step/raw")->ArgName("awake")->Arg(0)->Arg(1);
BENCHMARK(BM_Ratio)->Name("Ratio")->ArgName("awake")->Arg(0)->Arg(1)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
