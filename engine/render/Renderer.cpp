#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Geometry.h"
#include "engine/render/RendererImpl.h"

namespace engine {
namespace {

void start_image_decoders() {
  static const bool started = [] {
    // JPEG is a convenience for downloaded pictures; PNG is what content uses.
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0)
      log::warningf("SDL_image cannot decode PNG files: {}", IMG_GetError());
    return true;
  }();
  (void)started;
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { shutdown(); }

bool Renderer::init(const RendererOptions& options) {
  shutdown();
  Impl& m = *impl_;
  m.options = options;
  start_image_decoders();

  if (options.headless) {
    glm::ivec2 size = options.headless_window_size;
    if (size.x <= 0 || size.y <= 0) size = {logical_width, logical_height};
    if (size.x > 16384 || size.y > 16384) {
      log::errorf("Renderer: offscreen window {}x{} is too large", size.x, size.y);
      return false;
    }
    m.options.headless_window_size = size;
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888);
    m.sdl = m.surface ? SDL_CreateSoftwareRenderer(m.surface) : nullptr;
    if (!m.sdl) {
      log::errorf("Renderer: cannot make the offscreen renderer: {}", SDL_GetError());
      shutdown();
      return false;
    }
    m.software = true;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::errorf("Renderer: cannot start SDL video: {}", SDL_GetError());
      return false;
    }
    m.video_started = true;
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
      log::warningf("Renderer: window size {}x{} is unusable, using 1280x720", w, h);
      w = 1280;
      h = 720;
      m.options.width = w;
      m.options.height = h;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m.window) {
      log::errorf("Renderer: cannot open a {}x{} window: {}", w, h, SDL_GetError());
      shutdown();
      return false;
    }
    SDL_SetWindowMinimumSize(m.window, 320, 180);
    m.sdl = SDL_CreateRenderer(m.window, -1,
                               SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!m.sdl) {
      log::warningf("Renderer: no accelerated renderer ({}), drawing in software", SDL_GetError());
      m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!m.sdl) {
      log::errorf("Renderer: cannot make a renderer for the window: {}", SDL_GetError());
      shutdown();
      return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m.sdl, &info) == 0) m.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  const bool letterboxed = !options.headless || m.options.headless_window_size != glm::ivec2(logical_width, logical_height);
  m.own_raster = m.software && options.own_software_rasteriser;
  if (m.own_raster && !letterboxed) {
    m.canvas = m.surface;
  } else if (m.own_raster) {
    m.canvas = SDL_CreateRGBSurfaceWithFormat(0, logical_width, logical_height, 32, SDL_PIXELFORMAT_RGB888);
    m.canvas_texture = SDL_CreateTexture(m.sdl, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, logical_width,
                                         logical_height);
    if (!m.canvas || !m.canvas_texture || SDL_RenderSetLogicalSize(m.sdl, logical_width, logical_height) != 0) {
      log::errorf("Renderer: cannot make the {}x{} frame: {}", logical_width, logical_height, SDL_GetError());
      shutdown();
      return false;
    }
    SDL_SetTextureBlendMode(m.canvas_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m.canvas_texture, SDL_ScaleModeNearest);
  } else if (letterboxed) {
    m.frame = SDL_CreateTexture(m.sdl, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, logical_width, logical_height);
    if (!m.frame || SDL_RenderSetLogicalSize(m.sdl, logical_width, logical_height) != 0) {
      log::errorf("Renderer: cannot make the {}x{} frame: {}", logical_width, logical_height, SDL_GetError());
      shutdown();
      return false;
    }
    SDL_SetTextureBlendMode(m.frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m.frame, m.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawBlendMode(m.sdl, SDL_BLENDMODE_BLEND);
  m.textures.attach(m.sdl, m.own_raster);
  m.text.attach({m.sdl, m.own_raster, m.software});
  log::infof("Renderer: {} {}x{}{}", options.headless ? "offscreen" : (m.software ? "software window" : "window"),
             window_size().x, window_size().y, letterboxed ? " (letterboxed 1920x1080)" : "");
  return true;
}

void Renderer::shutdown() {
  Impl& m = *impl_;
  m.text.detach();
  m.textures.detach();
  if (m.frame) SDL_DestroyTexture(m.frame);
  if (m.canvas_texture) SDL_DestroyTexture(m.canvas_texture);
  if (m.canvas && m.canvas != m.surface) SDL_FreeSurface(m.canvas);
  if (m.sdl) SDL_DestroyRenderer(m.sdl);
  if (m.surface) SDL_FreeSurface(m.surface);
  if (m.window) SDL_DestroyWindow(m.window);
  if (m.video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m.frame = nullptr;
  m.canvas_texture = nullptr;
  m.canvas = nullptr;
  m.own_raster = false;
  m.sdl = nullptr;
  m.surface = nullptr;
  m.window = nullptr;
  m.video_started = false;
  m.software = false;
}

bool Renderer::ready() const { return impl_->sdl != nullptr; }
bool Renderer::headless() const { return impl_->sdl && impl_->options.headless; }
bool Renderer::software() const { return impl_->software; }

void Renderer::begin_frame(Color clear) {
  Impl& m = *impl_;
  if (!m.sdl) return;
  if (m.own_raster) {
    render_detail::soft_clear(m.soft_target(), SDL_Color{to_byte(clear.r), to_byte(clear.g), to_byte(clear.b), 255});
    return;
  }
  if (m.frame) SDL_SetRenderTarget(m.sdl, m.frame);
  SDL_SetRenderDrawColor(m.sdl, to_byte(clear.r), to_byte(clear.g), to_byte(clear.b), 255);
  SDL_RenderClear(m.sdl);
}

void Renderer::end_frame() {
  Impl& m = *impl_;
  if (!m.sdl) return;
  if (m.own_raster) {
    if (!m.canvas_texture) return;  // drawn straight into the offscreen window
    SDL_UpdateTexture(m.canvas_texture, nullptr, m.canvas->pixels, m.canvas->pitch);
    SDL_SetRenderDrawColor(m.sdl, 0, 0, 0, 255);
    SDL_RenderClear(m.sdl);
    SDL_RenderCopy(m.sdl, m.canvas_texture, nullptr, nullptr);
    SDL_RenderPresent(m.sdl);
    return;
  }
  if (m.frame) {
    SDL_SetRenderTarget(m.sdl, nullptr);
    SDL_SetRenderDrawColor(m.sdl, 0, 0, 0, 255);
    SDL_RenderClear(m.sdl);  // the bars
    SDL_RenderCopy(m.sdl, m.frame, nullptr, nullptr);
  }
  SDL_RenderPresent(m.sdl);
}

glm::ivec2 Renderer::window_size() const {
  const Impl& m = *impl_;
  if (m.window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(m.window, &w, &h);
    return {w, h};
  }
  if (m.surface) return {m.surface->w, m.surface->h};
  return {0, 0};
}

WindowRect Renderer::letterbox() const {
  return render_detail::compute_letterbox(glm::vec2(window_size()), glm::vec2(logical_width, logical_height));
}

glm::vec2 Renderer::logical_to_window(glm::vec2 p) const {
  const WindowRect lb = letterbox();
  const float scale = lb.w / logical_width;
  return {lb.x + p.x * scale, lb.y + (logical_height - p.y) * scale};
}

glm::vec2 Renderer::window_to_logical(glm::vec2 p) const {
  const WindowRect lb = letterbox();
  if (lb.w <= 0) return {0, 0};
  const float scale = lb.w / logical_width;
  return {(p.x - lb.x) / scale, logical_height - (p.y - lb.y) / scale};
}

TextureCache& Renderer::textures() { return impl_->textures; }

void Renderer::release_unused() {
  impl_->textures.release_unused();
  impl_->text.release_unused();
}

bool Renderer::Impl::read_frame(std::uint8_t* pixels) const {
  if (own_raster) {
    if (SDL_ConvertPixels(logical_width, logical_height, canvas->format->format, canvas->pixels, canvas->pitch,
                          SDL_PIXELFORMAT_RGB24, pixels, logical_width * 3) == 0)
      return true;
    log::errorf("Renderer: cannot read the frame: {}", SDL_GetError());
    return false;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  if (frame) SDL_SetRenderTarget(sdl, frame);
  const SDL_Rect all{0, 0, logical_width, logical_height};
  const int rc = SDL_RenderReadPixels(sdl, &all, SDL_PIXELFORMAT_RGB24, pixels, logical_width * 3);
  if (frame) SDL_SetRenderTarget(sdl, previous);
  if (rc != 0) log::errorf("Renderer: cannot read the frame: {}", SDL_GetError());
  return rc == 0;
}

bool Renderer::capture_into(Image& image) const {
  if (!impl_->sdl) {
    log::error("Renderer: capture without a renderer");
    return false;
  }
  image.resize(logical_width, logical_height);
  return impl_->read_frame(image.data());
}

Image Renderer::capture() const {
  Image image;
  if (!capture_into(image)) return {};
  return image;
}

Image Renderer::capture_window() const {
  const Impl& m = *impl_;
  if (!m.surface) {
    log::error("Renderer: capture_window needs the offscreen (headless) renderer");
    return {};
  }
  SDL_RenderFlush(m.sdl);
  Image image(m.surface->w, m.surface->h);
  if (SDL_ConvertPixels(m.surface->w, m.surface->h, m.surface->format->format, m.surface->pixels, m.surface->pitch,
                        SDL_PIXELFORMAT_RGB24, image.data(), m.surface->w * 3) != 0) {
    log::errorf("Renderer: cannot read the offscreen window: {}", SDL_GetError());
    return {};
  }
  return image;
}

Renderer::Stats Renderer::stats() const {
  const TextureCache::Stats s = impl_->textures.stats();
  return {s.textures, s.rasterisations, impl_->text.texture_count(), impl_->text.renders()};
}

}  // namespace engine
