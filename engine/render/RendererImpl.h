#pragma once
// Inside of Renderer: the SDL objects and the caches drawn from.
//
// Three ways a frame is made:
//  - GPU (or SDL software with own_software_rasteriser off): SDL draw calls into `frame`, a
//    1920x1080 target texture copied letterboxed into the window at the end of the frame;
//  - software, offscreen at 1920x1080: the engine's rasteriser draws straight into `surface`;
//  - software, letterboxed (a window, or an offscreen window of another size): the rasteriser
//    draws into `canvas`, which is streamed into `canvas_texture` and copied into the window.

#include <SDL.h>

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
  bool software = false;
  bool own_raster = false;
  TextureCache textures;
  render_detail::TextCache text;

  render_detail::SoftTarget soft_target() const {
    return {static_cast<std::uint32_t*>(canvas->pixels), canvas->w, canvas->h, canvas->pitch / 4};
  }
  // Reads the logical frame as RGB24 into `pixels` (logical_width * 3 bytes a row).
  bool read_frame(std::uint8_t* pixels) const;
};

}  // namespace engine
