#pragma once
// Starts and stops the engine's modules and wires them into the world's frame.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Renderer;

struct EngineOptions {
  std::filesystem::path content = "content";
  std::filesystem::path data_dir;     // empty: SDL's pref path
  bool headless = false;              // no window, no audio device: draw offscreen
  bool render = true;                 // false: no renderer at all (content checks)
  int window_width = 1280;            // windowed only, screen points
  int window_height = 720;
  bool fullscreen = false;
  glm::ivec2 offscreen_window{0, 0};  // headless: letterbox into this size; (0, 0) draws 1920 x 1080
  bool draw_every_frame = false;      // headless: rasterise every frame, not only captured ones
  std::optional<std::uint64_t> seed;
};

class Engine {
 public:
  // Opens the project, the stored settings and the renderer, and installs the frame hooks.
  // Returns false only when the content cannot be used at all; an unwritable data folder or a
  // renderer that cannot start is logged and play goes on (check renderer()).
  static bool start(const EngineOptions& options);
  static void stop();
  // Hooks every module needs each frame (input, user interface, drawing, scene changes, settings commit); safe to call twice.
  static void install_frame_hooks();
  static const std::filesystem::path& data_dir();
  // The renderer start() opened; nullptr without one (render off, or it failed to start).
  static Renderer* renderer();
  // Asks the main loop to end after this frame (the window's close button does the same).
  static void request_quit();
  static bool quit_requested();
};

}  // namespace engine
