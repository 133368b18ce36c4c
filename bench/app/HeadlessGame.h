#pragma once
// Starts the whole game headless on the real content, as `playrooms --headless` does, with its
// services and overlay, and loads the first scene of the build list. Engine::stop() ends it.

#include <filesystem>

#include "Types.h"
#include "app/overlay/ServiceOverlay.h"
#include "engine/app/Config.h"
#include "engine/app/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "services/Runtime.h"

inline void start_headless_game(const std::filesystem::path& data_dir, bool draw_every_frame) {
  engine::EngineOptions eo;
  eo.content = GAME_CONTENT;
  eo.headless = true;
  eo.draw_every_frame = draw_every_frame;
  eo.data_dir = data_dir;
  eo.seed = 1;
  engine::Engine::start(eo);
  services::start(engine::Config::get(), data_dir);
  overlay::install_service_overlay();
  engine::SceneManager::load_now(engine::Project::scenes().front().name);
}
