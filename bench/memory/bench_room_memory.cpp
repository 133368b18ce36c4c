// Room memory benchmarks, in the whole game started headless on the real content:
//   save_drop/<room>    a frame in which a prop dropped earlier comes to rest, so the room is stored
//                       and committed, against quiet/<room>, the same frame with nothing changed.
//                       Goal: the difference (the save) at most 1 ms (release build).
//                       quiet_memory_off/<room> is the quiet frame with the memory switched off:
//                       what reading the room every frame costs.
//   enter/<room>/fresh  loading the room and running its first frame with nothing stored, against
//   enter/<room>/full   the same with a stored state in which every character is out of the panel
//                       and every movable prop elsewhere. Goal: full at most 10 % slower than fresh.
// The data folder is a fresh one under the system temp folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Settings.h"
#include "game/interaction/DragAndDrop.h"
#include "game/memory/RoomMemory.h"
#include "game/panel/characterbg_script.h"
#include "game/panel/hearts.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

const char* const kRooms[] = {"Saloon", "Dentist", "Kitchen", "MailOffice", "Library", "Eating"};

void frames(int n) {
  for (int i = 0; i < n; ++i) engine::World::get().frame(1.0 / 60.0);
}

void enter(const std::string& room) {
  engine::SceneManager::load_scene(room);
  frames(2);
}

std::vector<SceneObject*> movable_props() {
  std::vector<SceneObject*> out;
  engine::SceneObject::visit_active([&](SceneObject* o) {
    if (game::DragAndDrop::is_draggable(*o) && !o->compare_tag("character")) out.push_back(o);
    return true;
  });
  return out;
}

// Every character out of the panel, onto the room's item parent, and every prop shifted; then
// frames until the room has come to rest and is stored.
void play_everything_out(const std::string& room) {
  enter(room);
  game::DragAndDrop* controller = game::DragAndDrop::Instance();
  game::hearts* panel = game::hearts::Instance();
  if (!controller || !panel) return;
  std::vector<SceneObject*> kids;
  for (SceneObject* list : {panel->CharacterList.get(), panel->BabyCharacterList.get()}) {
    if (!list) continue;
    const auto walk = [&](auto&& self, SceneObject& o) -> void {
      for (SceneObject* c : o.transform().children()) {
        if (c->compare_tag("character")) kids.push_back(c);
        else self(self, *c);
      }
    };
    walk(walk, *list);
  }
  float x = -6.f;
  for (SceneObject* kid : kids) {
    kid->transform().set_parent(controller->ItemParent.get(), true);
    kid->transform().set_position({x, 0.f, 0.f});
    x += 1.2f;
    if (auto* marker = kid->get_component<game::characterbg_script>()) engine::destroy(marker);
    if (auto* body = kid->get_component<engine::Rigidbody2D>()) {
      body->set_simulated(true);
      body->set_gravity_scale(1.f);
    }
  }
  for (SceneObject* o : movable_props()) o->transform().set_position(o->transform().position() + glm::vec3(0.4f, 0.3f, 0.f));
  frames(600);
  engine::Settings::commit();
}

void SaveDrop(benchmark::State& state, const std::string& room, bool drop, bool keeping) {
  game::memory::keep_rooms(keeping);
  enter(room);
  frames(300);  // everything at rest and stored
  std::vector<SceneObject*> props = movable_props();
  if (props.empty()) {
    state.SkipWithError("no movable prop");
    return;
  }
  SceneObject* prop = props.front();
  const int saves_before = game::memory::room_memory_stats().saves;
  bool away = false;
  for (auto _ : state) {
    state.PauseTiming();
    if (drop) {
      // Put down a little way off and at rest: this frame stores the room.
      prop->transform().set_position(prop->transform().position() + glm::vec3(away ? -0.01f : 0.01f, 0.f, 0.f));
      if (auto* body = prop->get_component<engine::Rigidbody2D>()) {
        body->set_gravity_scale(0.f);
        body->set_velocity({0.f, 0.f});
      }
      away = !away;
    }
    state.ResumeTiming();
    engine::World::get().frame(1.0 / 60.0);  // ends with the settings' commit
  }
  const int saves = game::memory::room_memory_stats().saves - saves_before;
  state.counters["saves_per_frame"] = static_cast<double>(saves) / static_cast<double>(state.iterations());
  game::memory::keep_rooms(true);
}

void Enter(benchmark::State& state, const std::string& room, bool full) {
  const std::string name = game::memory::record_name(room);
  game::memory::tidy_up_all_rooms();
  if (full) play_everything_out(room);
  const std::optional<engine::Settings::Record> stored = engine::Settings::get_record(name);
  if (full && !stored) {
    state.SkipWithError("nothing was stored");
    return;
  }
  enter("Selection");
  int restored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (stored) engine::Settings::set_record(name, stored->version, stored->data);
    else engine::Settings::delete_record(name);
    engine::Settings::commit();
    state.ResumeTiming();
    // The room's load and its first frame (indexing, restoring, the first draw of the frame).
    engine::SceneManager::load_now(room);
    engine::World::get().frame(1.0 / 60.0);
    state.PauseTiming();
    restored = game::memory::room_memory_stats().restored_objects;
    state.ResumeTiming();
  }
  state.counters["restored_objects"] = restored;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::set_console(false);
  const fs::path data = fs::temp_directory_path() / ("playrooms-bench-room-memory-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  register_types();
  start_headless_game(data, false);
  engine::Config::set(nlohmann::json{{"ParentalGate", {{"enabled", false}}}});
  frames(10);
  for (const char* room : kRooms) {
    benchmark::RegisterBenchmark((std::string("quiet_memory_off/") + room).c_str(), SaveDrop, std::string(room), false, false)
        ->Unit(benchmark::kMicrosecond)->Iterations(300);
    benchmark::RegisterBenchmark((std::string("quiet/") + room).c_str(), SaveDrop, std::string(room), false, true)
        ->Unit(benchmark::kMicrosecond)->Iterations(300);
    benchmark::RegisterBenchmark((std::string("save_drop/") + room).c_str(), SaveDrop, std::string(room), true, true)
        ->Unit(benchmark::kMicrosecond)->Iterations(300);
  }
  for (const char* room : kRooms) {
    benchmark::RegisterBenchmark((std::string("enter/") + room + "/fresh").c_str(), Enter, std::string(room), false)
        ->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("enter/") + room + "/full").c_str(), Enter, std::string(room), true)
        ->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::Engine::stop();
  services::stop();
  std::error_code ec;
  fs::remove_all(data, ec);
  return 0;
}
