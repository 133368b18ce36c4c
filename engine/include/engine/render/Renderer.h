#pragma once
// The drawing backend: a window (or an offscreen frame when headless) showing a logical frame of
// 1920 x 1080 pixels, letterboxed into any window size. Screen coordinates are logical pixels
// with the origin at the bottom left and y up.
//
// Draw calls take a `local_to_screen` matrix mapping a rect's local units (origin at its pivot)
// to logical screen pixels. The rect spans [-pivot.x * size.x, (1 - pivot.x) * size.x] in x and
// likewise in y; rotation, non-uniform and negative scale (mirroring) are all allowed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"

namespace engine {

inline constexpr int logical_width = 1920;
inline constexpr int logical_height = 1080;
// The smallest window: the game's smallest buttons stay large enough to press in it.
inline constexpr int min_window_width = 640;
inline constexpr int min_window_height = 360;

struct RendererOptions {
  bool headless = false;      // no window: draw offscreen with the software renderer
  int width = 1280;           // window size in screen points (windowed only)
  int height = 720;
  bool fullscreen = false;    // desktop-sized full screen (windowed only)
  std::optional<glm::ivec2> position;  // the frame's top-left corner on the desktop; none: centred
  std::string title = "Playrooms";
  std::string icon_svg;       // the window's icon as SVG text (windowed only); empty: none
  // Headless only: letterbox the logical frame into an offscreen "window" of this size
  // (as a real window would show it); (0, 0) draws straight into a 1920 x 1080 frame.
  glm::ivec2 headless_window_size{0, 0};
  // Without a GPU, draw with the engine's own rasteriser (several times faster than SDL's
  // software drawing, and free of its faults with quarter turns and huge quads). Off draws
  // through SDL's calls as on a GPU (tests check that path with it).
  bool own_software_rasteriser = true;
  // A window without a GPU is drawn through its surface by the own rasteriser. Off: through SDL's
  // renderer as on a GPU (tests check that path on machines without one).
  bool window_surface_without_gpu = true;
  // Draw calls are recorded every frame but rasterised only when a frame is captured (headless
  // runs where nobody looks); off: every frame is rasterised when it ends.
  bool draw_on_demand = false;
};

// A rect in window units (origin top left, y down): where the logical frame is shown.
struct WindowRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Opens the window (or the offscreen frame). Returns false, with an error line, when it cannot;
  // the renderer then draws nothing. Calling it again first shuts the previous one down.
  bool init(const RendererOptions& options);
  // Closes the window and frees every texture; safe to call twice.
  void shutdown();
  bool ready() const;
  bool headless() const;
  // True when drawing falls back to (or is) the software renderer.
  bool software() const;

  // Starts a frame cleared to `clear` (the letterbox bars are always black).
  void begin_frame(Color clear);
  // Ends the frame: rasterises it (only where it differs from the frame before) and shows
  // what changed; a frame equal to the one shown is neither drawn nor presented. Drawing on
  // demand, this only keeps the recording for a later capture.
  void end_frame();
  // Forgets what the frame holds: the next frame (or capture) is drawn whole, from scratch.
  void invalidate();
  // How the frame reaches the screen: "offscreen", "window surface" (own rasteriser, no GPU
  // renderer), "software renderer" or "accelerated".
  std::string_view path() const;
  // True when presenting waits for the display's refresh (an accelerated window); otherwise the
  // frame loop paces itself.
  bool vsync() const;

  // The window size in window units (screen points), or the offscreen window's pixels.
  glm::ivec2 window_size() const;
  // The pixels the window is drawn with: window_size() except on high-DPI displays.
  glm::ivec2 pixel_size() const;
  // Where the logical frame sits inside the window, in window units.
  WindowRect letterbox() const;
  // Logical pixel (y up) to window position (y down, window units), and back: the frame as it is
  // drawn on every path, bars, resizes and high-DPI included. Positions in the bars map outside
  // 0..1920 x 0..1080. SDL's mouse and touch events carry window units (no SDL logical size is
  // set on a window), so this is the one mapping from the pointer to the game's frame.
  glm::vec2 logical_to_window(glm::vec2 logical) const;
  glm::vec2 window_to_logical(glm::vec2 window) const;

  // The top-left corner of the window's frame (its decorations included) on the desktop, screen
  // points, as RendererOptions::position takes it; (0, 0) without a window.
  glm::ivec2 window_position() const;
  // The window's SDL id (0 without a window), for events meant for it.
  std::uint32_t window_id() const;
  // False while the window is minimised or hidden: nothing it draws can be seen.
  bool window_visible() const;
  bool fullscreen() const;
  // Desktop-sized full screen on or off (windowed only); the frame is shown whole afterwards.
  void set_fullscreen(bool on);
  // Shows the last frame again where the window lost it (exposed, resized), drawing nothing new.
  void present_again();

  // Sprites and their textures.
  TextureCache& textures();
  // Frees sprite and text textures not drawn since the previous call.
  void release_unused();

  // Draws `sprite` into the rect, tinted by `colour` (alpha blends). `fill_amount` (0..1) keeps
  // that fraction of the rect from its left edge; `preserve_aspect` fits the sprite's native
  // aspect inside the rect, centred. An invalid sprite draws nothing.
  void draw_sprite(const Sprite& sprite, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                   Color colour = Color::white(), float fill_amount = 1.0f, bool preserve_aspect = false);
  // Makes (and marks as drawn) the texture draw_sprite would use for these arguments, drawing
  // nothing: pictures of a scene about to show are rasterised ahead. Returns the bytes of the
  // texture it made (0 when it was there already or cannot be made).
  std::size_t warm(const Sprite& sprite, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                   float fill_amount = 1.0f, bool preserve_aspect = false);
  // Starts making, on a worker thread, the SVG texture draw_sprite would use for these arguments,
  // so that a frame drawn soon after finds it ready (or waits for the rest of its making). Pictures
  // not drawn by the next release_unused() are dropped. Returns the bytes it will take (0 when
  // the texture exists or is on its way, or for a bitmap, which is decoded when loaded).
  std::size_t prefetch(const Sprite& sprite, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                       float fill_amount = 1.0f, bool preserve_aspect = false);
  // For a scene change: runs `prefetch_needed` (which calls prefetch() for every picture the new
  // scene draws first), then frees every sprite texture it did not ask for, before the new scene's
  // first frame makes its own. The frame on screen is redrawn whole next time.
  void keep_only(const std::function<void()>& prefetch_needed);
  // True when frames are only rasterised on capture (RendererOptions::draw_on_demand).
  bool draws_on_demand() const;
  // Fills the rect with `colour` (alpha blends).
  void draw_rect(const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot, Color colour);
  // Draws UTF-8 text inside the rect in DejaVu Sans; `style.font_size` is in canvas (local) units.
  // Text larger than the rect overflows it.
  void draw_text(std::string_view utf8, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                 const TextStyle& style, Color colour = Color::black());

  // The logical frame drawn so far (or the last one shown): 1920 x 1080 RGB, top row first,
  // always whole and current (a frame recorded but not yet rasterised is rasterised first).
  // Empty (and logged) when there is no renderer.
  Image capture() const;
  // The same into an existing image, reusing its buffer; false when there is no renderer.
  bool capture_into(Image& image) const;
  // The frame capture() returns, written to a PNG file (beside it, then renamed over it); with the
  // own rasteriser it is encoded from the frame row by row, without a copy of the whole frame.
  // False after one error line.
  bool write_png(const std::filesystem::path& path) const;
  // The whole offscreen window with its letterbox bars, as last shown (headless only; a real
  // window's contents after presenting are not kept by every driver).
  Image capture_window() const;

  struct Stats {
    int sprite_textures = 0;
    int sprite_rasterisations = 0;
    int text_textures = 0;
    int text_renders = 0;
    int frames_rasterised = 0;     // flushes that drew anything
    long long pixels_redrawn = 0;  // logical pixels cleared and redrawn, summed
    int presents = 0;              // frames shown in the window (or offscreen window)
  };
  Stats stats() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
