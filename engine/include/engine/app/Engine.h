#pragma once
// Starts and stops the engine's modules and wires them into the world's frame.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct EngineOptions {
  std::filesystem::path content = "content";
  std::filesystem::path data_dir;     // empty: SDL's pref path
  bool headless = false;
  std::optional<std::uint64_t> seed;
};

class Engine {
 public:
  // Opens the project and the stored settings and installs the frame hooks. Returns false only
  // when the content cannot be used at all; an unwritable data folder is logged and play goes on.
  static bool start(const EngineOptions& options);
  static void stop();
  // Hooks every module needs each frame (scene changes, settings commit); safe to call twice.
  static void install_frame_hooks();
  static const std::filesystem::path& data_dir();
};

}  // namespace engine
