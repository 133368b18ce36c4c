#include "engine/app/Engine.h"

#include <SDL2/SDL_filesystem.h>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"

namespace engine {
namespace {

std::filesystem::path& data_path() {
  static std::filesystem::path p;
  return p;
}

std::filesystem::path default_data_dir() {
  if (char* pref = SDL_GetPrefPath("Playrooms", "Playrooms")) {
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
  }
  return std::filesystem::current_path() / "playrooms-data";
}

}  // namespace

void Engine::install_frame_hooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  World& w = World::get();
  w.add_hook(Phase::end_of_frame, "scenes", [] { SceneManager::process(); });
  w.add_hook(Phase::frame_end, "settings", [] { Settings::commit(); });
}

bool Engine::start(const EngineOptions& options) {
  if (options.seed) Random::seed(*options.seed);
  const bool project_ok = Project::load(options.content);
  data_path() = options.data_dir.empty() ? default_data_dir() : options.data_dir;
  if (!Settings::open(data_path()))
    log::errorf("Stored settings cannot be kept in {}: this run keeps them in memory only", data_path().string());
  install_frame_hooks();
  return project_ok;
}

void Engine::stop() {
  World::get().clear();
  SceneLoader::clear_prefabs();
  SceneManager::reset();
  Settings::close();
}

const std::filesystem::path& Engine::data_dir() { return data_path(); }

}  // namespace engine
