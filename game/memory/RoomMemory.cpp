#include "game/memory/RoomMemory.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "game/interaction/DragAndDrop.h"
#include "game/interaction/Progress.h"
#include "game/memory/RoomSnapshot.h"

namespace game::memory {

namespace {

constexpr double restless_seconds = 2.0;  // moving this long, the room is stored as it stands
// A room whose things only moved is stored at most this often: a body creeping to rest below the
// moving speed would otherwise be stored again on every frame.
constexpr double place_only_seconds = 0.5;
// The restored room's contacts come in the fixed steps of the next frame; two frames are held.
constexpr std::uint64_t held_frames = 2;

struct Watched {
  engine::Ref<engine::SceneObject> first_root;  // tells a newly loaded scene
  bool entered = false;
  engine::Ref<DragAndDrop> controller;
  std::string scene;
  RoomSnapshot snapshot;
  RoomRecord stored;   // what the record holds (or the room's first look)
  double changed_since = -1;  // game time the room first differed from `stored`, < 0 when not
  double saved_at = -1;       // game time of the last save, < 0 when none since entering
  RoomMemoryStats stats;
};

Watched& watched() {
  static engine::PerRuntime<Watched> w;
  return *w;
}

void set_aside(const std::string& name, const engine::Settings::Record& record, const std::string& why) {
  engine::Settings::set_record(name + std::string(set_aside_suffix), record.version, record.data);
  engine::Settings::delete_record(name);
  engine::log::warningf("Room memory: the stored state of {} cannot be used ({}); it is set aside as {}{} and "
                        "the room starts as first seen",
                        name.substr(record_prefix.size()), why, name, set_aside_suffix);
}

std::optional<RoomRecord> stored_record(const std::string& name) {
  const std::optional<engine::Settings::Record> record = engine::Settings::get_record(name);
  if (!record) return std::nullopt;
  if (record->version != room_record_version) {
    set_aside(name, *record, "written by a build with room state version " + std::to_string(record->version));
    return std::nullopt;
  }
  std::string error;
  std::optional<RoomRecord> parsed = parse_room_record(record->data, error);
  if (!parsed) set_aside(name, *record, error);
  return parsed;
}

// The scene as built, before its first frame runs (a reaction may re-parent a prop in the first
// physics step): names every object by its path, and finds the room's drag controller.
void index_new_scene(Watched& w) {
  const auto& roots = engine::World::get().roots(engine::ObjectSet::scene);
  engine::SceneObject* first = roots.empty() ? nullptr : roots.front();
  if (w.first_root.get() == first && (first || !w.first_root.handle())) return;
  w.first_root = first;
  w.controller = nullptr;
  w.entered = false;
  w.stats = {};
  w.scene.clear();
  DragAndDrop* controller = nullptr;
  for (engine::SceneObject* root : roots)
    if (auto* c = root->get_component_in_children<DragAndDrop>(true)) {
      controller = c;
      break;
    }
  if (!controller) return;
  w.controller = controller;
  w.scene = engine::SceneManager::active_scene_name();
  w.stats.room = w.scene;
  w.snapshot.index_scene(controller->CurrentScroll.get());
}

// The room's first late frame: its behaviours have started (the panel knows its lists, the
// table its foods), so the record is put back now, before the frame is drawn.
void enter(Watched& w) {
  w.entered = true;
  w.changed_since = -1;
  w.saved_at = -1;
  w.stored = {};
  if (keeping_rooms()) {
    if (std::optional<RoomRecord> record = stored_record(record_name(w.scene))) {
      const RoomSnapshot::Applied done = w.snapshot.apply(*record);
      w.stored = w.snapshot.capture();
      w.stats.restored_exactly = same_room(w.stored, *record);
      if (!w.stats.restored_exactly)
        engine::log::debugf("Room memory: {} reads back otherwise than stored: {}", w.scene, first_difference(w.stored, *record));
      w.stats.restored_objects = done.objects;
      w.stats.restored_props = done.props;
      w.stats.skipped = done.skipped;
      hold_progress_through_frame(engine::Time::frame_count() + held_frames);
      engine::log::infof("Room memory: {} is as the child left it ({} things put back{})", w.scene, done.objects + done.props,
                         done.skipped ? ", " + std::to_string(done.skipped) + " no longer in the room" : std::string());
      return;
    }
  }
  w.stored = w.snapshot.capture();
}

void watch(Watched& w, const DragAndDrop& controller) {
  if (!keeping_rooms()) return;
  RoomRecord now = w.snapshot.capture();
  if (same_room(now, w.stored)) {
    w.changed_since = -1;
    return;
  }
  const double t = engine::Time::time();
  if (w.changed_since < 0) w.changed_since = t;
  if (controller.draggingItem) return;  // still in the child's hand
  if (w.snapshot.anything_moving() && t - w.changed_since < restless_seconds) return;
  if (w.saved_at >= 0 && t - w.saved_at < place_only_seconds && same_room(now, w.stored, places_aside)) return;
  engine::Settings::set_record(record_name(w.scene), room_record_version, to_json(now));
  w.stored = std::move(now);
  w.changed_since = -1;
  w.saved_at = t;
  ++w.stats.saves;
}

void on_late_frame() {
  Watched& w = watched();
  DragAndDrop* controller = w.controller.get();
  if (!controller || !controller->object().active_in_hierarchy()) return;
  if (!w.entered) enter(w);
  else watch(w, *controller);
}

}  // namespace

bool keeping_rooms() { return engine::Settings::get_int(keep_rooms_key, 1) != 0; }

void keep_rooms(bool on) {
  engine::Settings::set_int(keep_rooms_key, on ? 1 : 0);
  // Turned on again in a room: what it shows now is what is kept from here on.
  Watched& w = watched();
  if (on && w.controller && w.entered) w.stored = w.snapshot.capture();
}

void tidy_up_all_rooms() {
  int forgotten = 0;
  for (const std::string& name : engine::Settings::record_names())
    if (name.starts_with(record_prefix)) {
      engine::Settings::delete_record(name);
      ++forgotten;
    }
  Watched& w = watched();
  if (w.controller && w.entered) w.stored = w.snapshot.capture();
  engine::log::infof("Room memory: tidied up every room ({} stored states forgotten)", forgotten);
}

void start_room_over(std::string_view scene) {
  const std::string name = record_name(scene);
  const bool had = engine::Settings::get_record(name).has_value();
  engine::Settings::delete_record(name);
  engine::Settings::delete_record(name + std::string(set_aside_suffix));
  // The room on screen is about to go: nothing of it is stored again.
  Watched& w = watched();
  if (w.scene == scene) w.controller = nullptr;
  if (had) engine::log::infof("Room memory: {} starts over", scene);
}

std::string record_name(std::string_view scene) { return std::string(record_prefix) + std::string(scene); }

void install_room_memory() {
  static engine::PerRuntime<bool> installed;  // the hooks belong to each runtime's world
  if (*installed) return;
  installed = true;
  engine::World::get().add_hook(engine::Phase::input, "room memory: new scene", [] { index_new_scene(watched()); });
  engine::World::get().add_hook(engine::Phase::late, "room memory", [] { on_late_frame(); });
}

const RoomMemoryStats& room_memory_stats() { return watched().stats; }

}  // namespace game::memory
