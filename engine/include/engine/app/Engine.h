#pragma once
// Starts and stops the engine's modules and wires them into the world's frame.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class AppWindow;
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
  // Windowed: open at the size, place and full-screen state the last windowed run on this data
  // folder ended with (window.json), instead of the size and full screen above.
  bool restore_window = false;
  // Windowed: keep the window's place in window.json when the run ends (headless runs never do).
  bool remember_window = false;
  std::string window_icon_svg;        // windowed: the window's icon (SVG text); empty: none
  // Windowed, without a GPU: false draws through SDL's renderer instead of the window surface,
  // and own_software_rasteriser false draws with SDL's calls (tests check those paths).
  bool window_surface_without_gpu = true;
  bool own_software_rasteriser = true;
};

class Engine {
 public:
  // Opens the project, the stored settings and the renderer, and installs the frame hooks.
  // Returns false only when the content cannot be used at all or two classes were registered under
  // one name (each logged); an unwritable data folder or a renderer that cannot start is logged
  // and play goes on (check renderer()).
  // A start that renders holds its data folder until stop(). Another process holds it already:
  // start() then returns false at once, after one error line, without opening a window.
  static bool start(const EngineOptions& options);
  // True when the last start() found its data folder in use by another running game.
  static bool data_dir_in_use();
  // Windowed runs, between frames: one rest step of the engine's window on the real clock, as
  // App::run takes it (App::rest): while the window is minimised or hidden, or has lost the focus
  // (once a frame has told the game so), waits up to half a second for SDL events instead of
  // running a frame, shows the last frame again where the window lost it, and returns true: the
  // game, its clock and its sound stay where they were. A focus, pause or quit event ends the
  // rest (the next frame hears of it). False at once when a frame should run, or without a window.
  static bool rest();
  // The window start() opened, as the main loop sees it; nullptr when headless or without one.
  static AppWindow* window();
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
