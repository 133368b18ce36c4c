// "room-logic": the engine frame of a busy room against the same world stepped by raw Box2D.
//
// Room: 300 objects with an update hook (60 of them turning), a floor, 20 furniture colliders
// (10 of them triggers), 40 dynamic items resting on the floor, and one carried trigger item swept
// through the furniture every frame (position set, velocity zeroed, as the drag controller does).
// Contact events are counted. Frames of 1/60 s run through World::frame with every hook the engine
// and the services install (no renderer: nothing is drawn); fixed steps of 0.02 s.
// Raw: a b2World with the same bodies stepped from the same accumulator, the carried body moved the
// same way (and woken, as any Box2D user must), a contact listener counting begin/end, and 300
// hand-written objects whose virtual update runs every frame (60 of them turning a transform).
//
//   Frame/engine/<sleep|awake>, Frame/raw/<sleep|awake>    per-frame times
//   Ratio/<sleep|awake>   both alternately in one loop: counters engine_us, raw_us, ratio
//
// Scaling: Scale/objects:N/awake:A with N = 75, 300, 1,200, 4,800: a quarter room, one room and
// 4 or 16 rooms side by side (each its own floor, furniture, items and carried item). Here the
// listeners handle enter and exit only, as a game that never asks for stays (and as the raw
// listener counts begin and end): counters engine_us, raw_us, ratio, us_per_object.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/trigonometric.hpp>

#include <box2d/box2d.h>

#include "RawBox.h"

#include "app/overlay/ServiceOverlay.h"
#include "engine/app/Config.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Ui.h"
#include "services/Runtime.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kFixed = 0.02f;

// One room's contents; rooms stand side by side, 50 units apart.
struct Layout {
  int objects = 300, turning = 60, furniture = 20, items = 40;
  int rooms = 1;
  bool stays = true;  // the listeners handle stays too
};
constexpr float kRoomSpacing = 50;

Layout scaled(int objects) {
  if (objects < 300) return {objects, objects / 5, objects / 15, objects * 2 / 15, 1, false};
  return {300, 60, 20, 40, objects / 300, false};
}

glm::vec2 room_origin(int room) { return {kRoomSpacing * static_cast<float>(room), 0}; }
glm::vec2 furniture_pos(int room, int i) { return room_origin(room) + glm::vec2(-19.f + 2.f * static_cast<float>(i), 1.2f); }
glm::vec2 item_pos(int room, int i) { return room_origin(room) + glm::vec2(-19.5f + 1.f * static_cast<float>(i), -3.1f); }
glm::vec2 floor_pos(int room) { return room_origin(room) + glm::vec2(0, -4); }
// The carried item goes back and forth through the furniture, once every 4 seconds.
glm::vec2 carried_pos(int room, long frame) {
  const float t = static_cast<float>(frame % 240) / 120.f;
  return room_origin(room) + glm::vec2(-20.f + 40.f * (t < 1 ? t : 2 - t), 1.2f);
}

long g_events = 0;

struct Ticker : Behaviour {
  bool turning = false;
  float angle = 0;
  void update() override {
    if (turning) {
      angle += 1.5f;
      transform().set_local_euler_angles({0, 0, angle});
    }
  }
};

struct Counter : Behaviour {
  void on_trigger_enter_2d(Collider2D&) override { ++g_events; }
  void on_trigger_stay_2d(Collider2D&) override { ++g_events; }
  void on_trigger_exit_2d(Collider2D&) override { ++g_events; }
  void on_collision_enter_2d(const Collision2D&) override { ++g_events; }
  void on_collision_stay_2d(const Collision2D&) override { ++g_events; }
  void on_collision_exit_2d(const Collision2D&) override { ++g_events; }
};

// Begin and end only, as the raw listener.
struct EdgeCounter : Behaviour {
  void on_trigger_enter_2d(Collider2D&) override { ++g_events; }
  void on_trigger_exit_2d(Collider2D&) override { ++g_events; }
  void on_collision_enter_2d(const Collision2D&) override { ++g_events; }
  void on_collision_exit_2d(const Collision2D&) override { ++g_events; }
};

// Carries its object along the sweep, as the drag controller carries a picked-up item.
struct Carrier : Behaviour {
  long frame = 0;
  int room = 0;
  Rigidbody2D* body = nullptr;
  void update() override {
    transform().set_position({carried_pos(room, ++frame), 0});
    body->set_velocity({0, 0});
  }
};

void start_engine_once() {
  static bool started = [] {
    ui::register_all();
    register_physics_types();
    register_type<Ticker>("Ticker");
    register_type<Counter>("Counter");
    register_type<EdgeCounter>("EdgeCounter");
    register_type<Carrier>("Carrier");
    Engine::install_frame_hooks();
    const auto dir = std::filesystem::temp_directory_path() / "playrooms-bench-room-logic";
    std::filesystem::create_directories(dir);
    services::start(Config::get(), dir);
    overlay::install_service_overlay();
    return true;
  }();
  (void)started;
}

class EngineRoom {
 public:
  explicit EngineRoom(bool sleep, const Layout& layout = {}) : layout_(layout) {
    start_engine_once();
    World::get().clear();
    detail::PhysicsWorld::get().world().SetAllowSleeping(sleep);
    for (int r = 0; r < layout.rooms; ++r) add_room(r);
    for (int i = 0; i < 240; ++i) frame();  // items settle on the floor
  }
  ~EngineRoom() { World::get().clear(); }
  void frame() { World::get().frame(kFrame); }

 private:
  void listen(SceneObject& o) const {
    if (layout_.stays) o.add_component<Counter>();
    else o.add_component<EdgeCounter>();
  }
  void add_room(int r) {
    for (int i = 0; i < layout_.objects; ++i) {
      auto* o = SceneObject::create("prop");
      o->add_component<Ticker>().turning = i < layout_.turning;
    }
    auto* floor = SceneObject::create("floor");
    floor->transform().set_position({floor_pos(r), 0});
    floor->add_component<BoxCollider2D>().set_size({44, 1});
    listen(*floor);
    for (int i = 0; i < layout_.furniture; ++i) {
      auto* f = SceneObject::create("furniture");
      f->transform().set_position({furniture_pos(r, i), 0});
      auto& c = f->add_component<BoxCollider2D>();
      c.set_size({1.2f, 1.2f});
      c.set_trigger(i % 2 == 0);
      listen(*f);
    }
    for (int i = 0; i < layout_.items; ++i) {
      auto* it = SceneObject::create("item");
      it->transform().set_position({item_pos(r, i), 0});
      it->add_component<BoxCollider2D>().set_size({0.8f, 0.8f});
      it->add_component<Rigidbody2D>();
      listen(*it);
    }
    auto* carried = SceneObject::create("carried");
    carried->transform().set_position({carried_pos(r, 0), 0});
    auto& c = carried->add_component<BoxCollider2D>();
    c.set_size({0.6f, 0.6f});
    c.set_trigger(true);
    auto& body = carried->add_component<Rigidbody2D>();
    body.set_gravity_scale(0);
    listen(*carried);
    auto& carrier = carried->add_component<Carrier>();
    carrier.body = &body;
    carrier.room = r;
  }
  Layout layout_;
};

// What a game without an engine would keep per prop: a position and angle, updated virtually.
struct RawProp {
  virtual ~RawProp() = default;
  virtual void update() {}
  glm::vec2 position{0, 0};
  float angle = 0, c = 1, s = 0;
};
struct RawTurningProp : RawProp {
  void update() override {
    angle += 1.5f;
    c = std::cos(glm::radians(angle));
    s = std::sin(glm::radians(angle));
  }
};

class RawRoom : public b2ContactListener {
 public:
  explicit RawRoom(bool sleep, const Layout& layout = {}) : world_(b2Vec2(0, -9.81f)) {
    world_.SetAllowSleeping(sleep);
    world_.SetContactListener(this);
    for (int r = 0; r < layout.rooms; ++r) {
      for (int i = 0; i < layout.objects; ++i)
        props_.push_back(i < layout.turning ? std::make_unique<RawTurningProp>() : std::make_unique<RawProp>());
      add(b2_staticBody, floor_pos(r), {44, 1}, false);
      for (int i = 0; i < layout.furniture; ++i) add(b2_staticBody, furniture_pos(r, i), {1.2f, 1.2f}, i % 2 == 0);
      for (int i = 0; i < layout.items; ++i) add(b2_dynamicBody, item_pos(r, i), {0.8f, 0.8f}, false);
      b2Body* carried = add(b2_dynamicBody, carried_pos(r, 0), {0.6f, 0.6f}, true);
      carried->SetGravityScale(0);
      carried_.push_back(carried);
    }
    for (int i = 0; i < 240; ++i) frame();
  }
  void BeginContact(b2Contact*) override { ++g_events; }
  void EndContact(b2Contact*) override { ++g_events; }
  void frame() {
    for (auto& p : props_) p->update();
    ++frames_;
    for (std::size_t r = 0; r < carried_.size(); ++r) {
      const glm::vec2 p = carried_pos(static_cast<int>(r), frames_);
      carried_[r]->SetTransform(b2Vec2(p.x, p.y), 0);
      carried_[r]->SetLinearVelocity(b2Vec2(0, 0));
      carried_[r]->SetAwake(true);
    }
    accumulator_ += kFrame;
    for (int n = 0; accumulator_ >= kFixed && n < 4; ++n) {
      world_.Step(kFixed, 8, 3);
      accumulator_ -= kFixed;
    }
  }

 private:
  b2Body* add(b2BodyType type, glm::vec2 pos, glm::vec2 size, bool sensor) {
    return bench::add_raw_box(world_, type, pos, size, sensor);
  }
  b2World world_;
  std::vector<std::unique_ptr<RawProp>> props_;
  std::vector<b2Body*> carried_;
  long frames_ = 0;
  double accumulator_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  EngineRoom room(state.range(0) == 0);
  const long before = g_events;
  for (auto _ : state) room.frame();
  state.counters["events_per_frame"] = static_cast<double>(g_events - before) / static_cast<double>(state.iterations());
}

void BM_RawFrame(benchmark::State& state) {
  RawRoom room(state.range(0) == 0);
  const long before = g_events;
  for (auto _ : state) room.frame();
  state.counters["events_per_frame"] = static_cast<double>(g_events - before) / static_cast<double>(state.iterations());
}

// Out of line so that an instruction profile can count the loop's frames alone
// (callgrind --toggle-collect='*measured_frame*'), without the settling frames.
template <class Room>
__attribute__((noinline)) void measured_frame(Room& room) {
  room.frame();
}

// Both alternately in one loop, so that a drift of the machine's speed touches both alike.
void run_ratio(benchmark::State& state, EngineRoom& engine_room, RawRoom& raw_room) {
  using Clock = std::chrono::steady_clock;
  Clock::duration engine_time{}, raw_time{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    measured_frame(engine_room);
    const auto t1 = Clock::now();
    measured_frame(raw_room);
    const auto t2 = Clock::now();
    engine_time += t1 - t0;
    raw_time += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double e = std::chrono::duration<double, std::micro>(engine_time).count() / n;
  const double r = std::chrono::duration<double, std::micro>(raw_time).count() / n;
  state.counters["engine_us"] = e;
  state.counters["raw_us"] = r;
  state.counters["ratio"] = e / r;
}

void BM_Ratio(benchmark::State& state) {
  const bool sleep = state.range(0) == 0;
  EngineRoom engine_room(sleep);
  RawRoom raw_room(sleep);
  run_ratio(state, engine_room, raw_room);
}

void BM_Scale(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const bool sleep = state.range(1) == 0;
  const Layout layout = scaled(objects);
  EngineRoom engine_room(sleep, layout);
  RawRoom raw_room(sleep, layout);
  run_ratio(state, engine_room, raw_room);
  const int total = layout.objects * layout.rooms;
  state.counters["us_per_object"] = state.counters["engine_us"] / total;
}

BENCHMARK(BM_EngineFrame)->Name("Frame/engine")->ArgName("awake")->Arg(0)->Arg(1);
BENCHMARK(BM_RawFrame)->Name("Frame/raw")->ArgName("awake")->Arg(0)->Arg(1);
BENCHMARK(BM_Ratio)->Name("Ratio")->ArgName("awake")->Arg(0)->Arg(1)->MinTime(2.0);
BENCHMARK(BM_Scale)
    ->Name("Scale")
    ->ArgNames({"objects", "awake"})
    ->ArgsProduct({{75, 300, 1200, 4800}, {0, 1}})
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
