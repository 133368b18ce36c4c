#include "engine/core/SceneManager.h"

#include <fstream>
#include <future>
#include <sstream>
#include <optional>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

struct SceneManagerState {
  std::string active_name;
  int active_index = -1;
  std::optional<int> pending;  // build index of a plain load
  struct Async {
    int index;
    std::shared_ptr<AsyncOperation> op;
    std::future<std::string> text;  // file read on a worker; building happens on the main thread
    bool built = false;
    std::vector<Ref<SceneObject>> roots;
  };
  std::vector<Async> loads;
  std::vector<std::shared_ptr<AsyncOperation>> releases;
  std::vector<std::pair<int, std::function<void()>>> release_hooks;
  int next_release = 1;
  bool background_reads = false;  // windowed play; headless runs and tests read in the frame
  int releases_due = 0;  // frames (from this one) whose end releases assets after a scene change
  std::optional<int> start_failure;  // a scene that failed to load while the first one showed

  static void finish(AsyncOperation& op, bool failed) {
    op.progress_ = failed ? op.progress_ : 1.f;
    op.done_ = true;
    op.failed_ = failed;
  }
  static void set_progress(AsyncOperation& op, float p) { op.progress_ = p; }
};

namespace {

constinit PerRuntime<SceneManagerState> state_value;

SceneManagerState& state() {
  return *state_value;
}

std::optional<int> index_of(std::string_view name) {
  auto i = Project::scene_index(name);
  if (!i) log::errorf("Scene '{}' is not in the build list; staying in '{}'", name, state().active_name);
  return i;
}

std::optional<int> checked(int index) {
  if (index < 0 || index >= static_cast<int>(Project::scenes().size())) {
    log::errorf("Scene build index {} is not in the build list; staying in '{}'", index, state().active_name);
    return std::nullopt;
  }
  return index;
}

// Replaces the scene set with freshly built roots.
void switch_to(int index, const std::vector<SceneObject*>& roots) {
  World::get().clear_scene();
  state().active_name = Project::scenes()[static_cast<std::size_t>(index)].name;
  state().active_index = index;
  log::infof("Scene '{}' loaded", state().active_name);
  SceneLoader::activate(roots, ObjectSet::scene);
  // Released at the end of this frame and of the next: once the new scene has been drawn, what
  // only the old one drew (or played) is let go, so rooms visited one after another do not pile
  // up their pictures (a release keeps what was drawn since the one before).
  state().releases_due = 2;
}

// A failed load while no scene or the first of the build list shows leaves nothing to play.
void note_failure(int index) {
  if (state().active_index <= 0 && !state().start_failure) state().start_failure = index;
}

bool load_index_now(int index) {
  const SceneEntry& entry = Project::scenes()[static_cast<std::size_t>(index)];
  LoadResult r = SceneLoader::build_file(entry.file);
  if (!r.ok()) {
    log::errorf("Scene '{}' failed to load; staying in '{}'", entry.name, state().active_name);
    for (const auto& p : r.problems) log::error(p);
    note_failure(index);
    return false;
  }
  switch_to(index, r.roots);
  return true;
}

// A scene file, at most one document's worth; empty when it cannot be read or is larger.
std::string read_file(std::filesystem::path path) {
  files::ReadResult r = files::read_capped(path, limits::json_bytes, files::Links::follow);
  return r.ok() ? std::move(r.bytes) : std::string();
}

std::shared_ptr<AsyncOperation> start_async(int index) {
  auto op = std::make_shared<AsyncOperation>();
  const SceneEntry& entry = Project::scenes()[static_cast<std::size_t>(index)];
  std::string err;
  if (!check_content_path(entry.file, err)) {
    log::errorf("Scene '{}' failed to load: {}", entry.name, err);
    note_failure(index);
    SceneManagerState::finish(*op, true);
    return op;
  }
  // A deferred read runs inside the first process() call, so a headless run reaches 0.9 on the
  // same frame whatever the machine's load; a worker read keeps windowed frames smooth.
  const auto policy = state().background_reads ? std::launch::async : std::launch::deferred;
  SceneManagerState::Async a{index, op, std::async(policy, read_file, Project::content_root() / entry.file), false, {}};
  state().loads.push_back(std::move(a));
  return op;
}

}  // namespace

void SceneManager::load_scene(std::string_view name) {
  if (auto i = index_of(name)) state().pending = *i;
}

void SceneManager::load_scene(int build_index) {
  if (auto i = checked(build_index)) state().pending = *i;
}

std::shared_ptr<AsyncOperation> SceneManager::load_scene_async(std::string_view name) {
  if (auto i = index_of(name)) return start_async(*i);
  auto op = std::make_shared<AsyncOperation>();
  SceneManagerState::finish(*op, true);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::load_scene_async(int build_index) {
  if (auto i = checked(build_index)) return start_async(*i);
  auto op = std::make_shared<AsyncOperation>();
  SceneManagerState::finish(*op, true);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unload_unused_assets() {
  auto op = std::make_shared<AsyncOperation>();
  state().releases.push_back(op);
  return op;
}

int SceneManager::add_asset_release(std::function<void()> release) {
  const int id = state().next_release++;
  state().release_hooks.emplace_back(id, std::move(release));
  return id;
}

void SceneManager::remove_asset_release(int id) {
  std::erase_if(state().release_hooks, [id](const auto& h) { return h.first == id; });
}

bool SceneManager::load_now(std::string_view name) {
  auto i = index_of(name);
  return i && load_index_now(*i);
}

std::vector<SceneObject*> SceneManager::held_scene_roots() {
  std::vector<SceneObject*> out;
  for (const auto& a : state().loads)
    if (a.built && !a.op->allow_scene_activation) {
      for (const auto& r : a.roots)
        if (r) out.push_back(r.get());
      break;
    }
  return out;
}

std::optional<int> SceneManager::start_failure() { return state().start_failure; }

const std::string& SceneManager::active_scene_name() { return state().active_name; }
int SceneManager::active_build_index() { return state().active_index; }

void SceneManager::process() {
  SceneManagerState& s = state();
  // Asynchronous loads: read on a worker, build (inactive) here, then wait for activation.
  for (std::size_t i = 0; i < s.loads.size();) {
    auto& a = s.loads[i];
    const SceneEntry& entry = Project::scenes()[static_cast<std::size_t>(a.index)];
    bool remove = false;
    if (!a.built) {
      if (a.text.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {  // ready or deferred
        const std::string text = a.text.get();
        LoadResult r = text.empty() ? LoadResult{{}, {entry.file + ": cannot be read"}} : SceneLoader::build_text(text, entry.file);
        if (!r.ok()) {
          log::errorf("Scene '{}' failed to load; staying in '{}'", entry.name, s.active_name);
          for (const auto& p : r.problems) log::error(p);
          note_failure(a.index);
          SceneManagerState::finish(*a.op, true);
          remove = true;
        } else {
          a.roots.assign(r.roots.begin(), r.roots.end());
          a.built = true;
          SceneManagerState::set_progress(*a.op, 0.9f);
        }
      } else {
        SceneManagerState::set_progress(*a.op, std::min(0.8f, a.op->progress() + 0.1f));
      }
    }
    if (a.built && !remove && a.op->allow_scene_activation) {
      std::vector<SceneObject*> roots;
      for (auto& r : a.roots)
        if (r) roots.push_back(r.get());
      switch_to(a.index, roots);
      SceneManagerState::finish(*a.op, false);
      remove = true;
    }
    if (remove) s.loads.erase(s.loads.begin() + static_cast<long>(i));
    else ++i;
  }
  if (s.pending) {
    const int index = *s.pending;
    s.pending.reset();
    load_index_now(index);
  }
  const bool release_now = s.releases_due > 0;
  if (release_now) --s.releases_due;
  if (!s.releases.empty() || release_now) {
    for (auto& [id, release] : s.release_hooks) release();
    for (auto& op : s.releases) SceneManagerState::finish(*op, false);
    s.releases.clear();
  }
}

void SceneManager::set_background_reads(bool on) { state().background_reads = on; }

void SceneManager::reset() {
  SceneManagerState& s = state();
  s.background_reads = false;
  for (auto& a : s.loads) {
    if (a.text.valid() && a.text.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) a.text.wait();
    for (auto& r : a.roots) destroy_immediate(r.get());
  }
  s.loads.clear();
  s.pending.reset();
  s.releases.clear();
  s.releases_due = 0;
  s.start_failure.reset();
  s.active_name.clear();
  s.active_index = -1;
}

}  // namespace engine
