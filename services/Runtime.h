#pragma once
// The running services of the current runtime: started with the engine (or by a test), reached by
// the game through current(). Each runtime has its own, or none.

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "services/Services.h"

namespace services {

// Builds the services from the --config document (its service keys) and the data folder, applies
// the forced network state, and installs the per-frame hook (HTTP and ping polling, then update).
// A second call replaces the running services.
Services& start(const nlohmann::json& config_document, const std::filesystem::path& data_dir,
                Services::Overrides overrides = {});
// Installs ready-made services (tests with doubles); the frame hook is installed once.
Services& install(std::unique_ptr<Services> services);
// The running services; throws std::logic_error before start().
Services& current();
bool running();
// Stops them (the forced network state is cleared).
void stop();

}  // namespace services
