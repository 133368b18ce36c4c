#pragma once
// Inside of Renderer: the SDL objects and the caches drawn from.
//
// Draw calls are recorded (`recorded`) and rasterised by flush(): when a frame ends (unless the
// renderer draws on demand) and when it is captured. Four ways a frame is made:
//  - GPU (or SDL software with own_software_rasteriser off): SDL draw calls into `frame`, a
//    1920x1080 target texture copied letterboxed into the window; a changed frame is redrawn
//    whole, an unchanged one is neither drawn nor presented;
//  - a window without a GPU (none, or a software OpenGL): the engine's rasteriser redraws the
//    dirty regions of `canvas`, which are scaled into the window surface (no SDL renderer);
//  - software, offscreen at 1920x1080: the rasteriser draws straight into `surface`;
//  - software, letterboxed offscreen window: the rasteriser draws into `canvas`, which is
//    streamed into `canvas_texture` and copied into the offscreen window.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/TextCache.h"

namespace engine {

struct Renderer::Impl {
  RendererOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* surface = nullptr;         // headless: the offscreen window
  SDL_Texture* frame = nullptr;           // SDL-drawn logical frame when letterboxed
  SDL_Surface* canvas = nullptr;          // rasteriser's logical frame (may be `surface`)
  SDL_Texture* canvas_texture = nullptr;  // rasteriser's frame on its way to the window
  bool video_started = false;
  bool ready = false;
  bool software = false;
  bool own_raster = false;
  bool window_surface = false;            // presented through SDL_GetWindowSurface
  TextureCache textures;
  render_detail::TextCache text;

  // The frame being recorded, and the one the canvas (or `frame`) holds.
  std::vector<render_detail::DrawCommand> recorded, shown;
  std::size_t recorded_count = 0, shown_count = 0;
  Color recorded_clear = Color::black(), shown_clear = Color::black();
  bool pending = false;     // recorded differs from shown, or may
  bool frame_open = false;  // between begin_frame and end_frame
  bool shown_valid = false; // the canvas holds `shown` (false: redraw whole)
  bool recorded_since_release = false;  // a frame began since the last release_unused()
  std::vector<int> match;
  std::vector<char> old_kept;
  render_detail::DirtyRegion unpresented;  // changed on the canvas since last presented
  bool present_all = true;                 // the window needs all of it, bars included
  SDL_Surface* last_window_surface = nullptr;
  glm::ivec2 last_window_surface_size{0, 0};
  std::vector<int> column_map, row_map;    // window-surface pixel -> canvas pixel
  std::vector<std::uint32_t> row_buffer;
  Renderer::Stats counters;
  std::string surface_reason;  // why the window is drawn through its surface

  // SDL event watch: a window shown again or resized needs the whole frame presented.
  static int watch_window(void* self, SDL_Event* event);

  render_detail::SoftTarget soft_target() const {
    return {static_cast<std::uint32_t*>(canvas->pixels), canvas->w, canvas->h, canvas->pitch / 4};
  }
  // Reads the logical frame as RGB24 into `pixels` (logical_width * 3 bytes a row).
  bool read_frame(std::uint8_t* pixels);
  // Rasterises what was recorded, redrawing only what changed since the last flush.
  void flush();
  // Counts a frame shown (and logs the first one shown in a window).
  void presented();
  // Shows the canvas in the window (only what changed since it was last shown).
  void present();
  void present_window_surface();
  // Where the frame goes in a window drawn by an SDL renderer, in output pixels.
  SDL_Rect frame_rect() const;
};

namespace render_detail {
// Works out the quad, texture and bounds of a command for this flush (once).
void prepare(Renderer::Impl& m, DrawCommand& c);
// Draws a prepared command; `clip` (own rasteriser only) limits it to a region.
void draw_prepared(Renderer::Impl& m, const DrawCommand& c, const SoftTarget* clip);
// After a flush matched `recorded` against `shown` (`match`, `old_kept`): queues on the prefetch
// worker the pictures of sprites off the frame that are heading onto it (see RendererDraw.cpp).
void prefetch_approaching(Renderer::Impl& m);
}  // namespace render_detail

}  // namespace engine
