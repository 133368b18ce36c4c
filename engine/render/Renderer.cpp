/*
 * Opens a window or an offscreen surface, rasterises recorded draw commands at a fixed logical
 * size and shows the result scaled to the output. init picks the drawing path and shutdown undoes
 * it, also after a failure halfway. begin_frame and end_frame bracket a recording; flush compares
 * it with the frame shown last and redraws what differs, and present carries the pixels to the
 * output. The two steps share the unpresented region and the present_all flag, so flush has to
 * come before present for new content to appear. Captures call flush themselves, which is how
 * frames left waiting by draw_on_demand get drawn.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/PngWrite.h"
#include "engine/render/Geometry.h"
#include "engine/render/RendererImpl.h"

namespace engine {
namespace {

// The static initialiser runs once even with several threads calling. A failed PNG start is
// therefore warned about once and not tried again, and init goes on regardless.
void start_image_decoders() {
  // Process-wide: SDL_image's decoders are the library's own, started once for every runtime.
  static const bool started = [] {
    // JPEG is a convenience for downloaded pictures; PNG is what content uses.
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0)
      log::warningf("SDL_image cannot decode PNG files: {}", IMG_GetError());
    return true;
  }();
  (void)started;
}

// Whether the machine has a GPU device at all (without one, any OpenGL is a software one).
bool gpu_device_present() {
  // With the error code overload a missing /dev/dri yields an empty range instead of an exception,
  // and the answer is false.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 is a prefix test: it accepts names such as card0 and renderD128.
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

// GL_RENDERER of the renderer's OpenGL context ("" for other backends).
std::string gl_renderer_name(const SDL_RendererInfo& info) {
  // The prefix also covers SDL's OpenGL ES backends, such as opengles2.
  if (!info.name || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  // The function is looked up at run time through SDL, so it may be absent; the result is then an
  // empty name, which is_software_gl takes as not software.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int gl_renderer = 0x1F01;
  const unsigned char* name = get ? get(gl_renderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Takes its argument by value because it lowercases it in place. The unsigned char parameter
// matters: tolower is undefined for negative char values.
bool is_software_gl(std::string gl) {
  std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  for (const char* s : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (gl.find(s) != std::string::npos) return true;
  return false;
}

// An offscreen window letterboxes through SDL's logical size. A real window does not: there SDL
// would also rescale mouse and touch events, and the frame is placed by frame_rect() instead.
bool set_offscreen_letterbox(Renderer::Impl& m) {
  return m.window || SDL_RenderSetLogicalSize(m.sdl, logical_width, logical_height) == 0;
}

void set_window_icon(SDL_Window* window, const std::string& svg) {
  // The stream reads the string's bytes in place, and the final 1 makes SDL_image close it whether
  // or not loading succeeds.
  SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), 1);
  if (!icon) {
    log::warningf("Renderer: the window icon cannot be read: {}", IMG_GetError());
    return;
  }
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// A stored position is used only while the window's centre lies on a display.
bool on_some_display(glm::ivec2 pos, int w, int h) {
  // A 1280x720 window at (100, 100) is tested by the point (740, 460). When no display holds that
  // point, init centres the window instead.
  const SDL_Point centre{pos.x + w / 2, pos.y + h / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect b{};
    if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&centre, &b)) return true;
  }
  return false;
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { shutdown(); }

bool Renderer::init(const RendererOptions& options) {
  // Makes init callable again: whatever an earlier call built is released before new objects take
  // its place.
  shutdown();
  Impl& m = *impl_;
  m.options = options;
  start_image_decoders();

  if (options.headless) {
    glm::ivec2 size = options.headless_window_size;
    // An unusable size becomes the logical size, and the corrected value goes into m.options
    // because the letterbox test further down reads it from there.
    if (size.x <= 0 || size.y <= 0) size = {logical_width, logical_height};
    if (size.x > 16384 || size.y > 16384) {
      log::errorf("Renderer: offscreen window {}x{} is too large", size.x, size.y);
      return false;
    }
    m.options.headless_window_size = size;
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888);
    // The software renderer draws straight into this surface, so the surface has to outlive it.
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
    // Recorded as soon as SDL video has started, so that each later failure can leave through
    // shutdown and balance this start with one SDL_QuitSubSystem.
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
    const bool placed = options.position && on_some_display(*options.position, w, h);
    const int x = placed ? options.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placed ? options.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    m.window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!m.window) {
      log::errorf("Renderer: cannot open a {}x{} window: {}", w, h, SDL_GetError());
      shutdown();
      return false;
    }
    SDL_SetWindowMinimumSize(m.window, min_window_width, min_window_height);
    if (!options.icon_svg.empty()) set_window_icon(m.window, options.icon_svg);
    std::string why;
    // From here on a non-empty why means that no SDL renderer is kept and the window surface is
    // used. With window_surface_without_gpu set, a software renderer is rejected in favour of that
    // path; without it, any renderer SDL can create is accepted.
    if (!gpu_device_present() && options.window_surface_without_gpu) {
      why = "no GPU device";
    } else {
      m.sdl = SDL_CreateRenderer(m.window, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
      // The software retry is made only when the window surface is not the preferred fallback.
      if (!m.sdl && !options.window_surface_without_gpu) {
        m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (m.sdl) m.software = true;
      }
      SDL_RendererInfo info{};
      if (!m.sdl) {
        why = std::string("no accelerated renderer: ") + SDL_GetError();
      } else if (SDL_GetRendererInfo(m.sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        why = "SDL's software renderer";
      } else if (const std::string gl = gl_renderer_name(info); is_software_gl(gl)) {
        why = "software OpenGL: " + gl;
      } else {
        log::infof("Renderer: accelerated drawing ({}{}{})", info.name ? info.name : "?", gl.empty() ? "" : ", ",
                   gl);
      }
      // The caller wants an SDL renderer and there is one, so the reason found above is dropped.
      // If even the software retry failed, why stays set and the window surface is still tried.
      if (!options.window_surface_without_gpu && m.sdl) {
        if (SDL_GetRendererInfo(m.sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) m.software = true;
        why.clear();
      }
      // A window cannot serve an SDL renderer and a window surface together, so the rejected
      // renderer must go before SDL_GetWindowSurface is called.
      if (!why.empty() && m.sdl) {
        SDL_DestroyRenderer(m.sdl);
        m.sdl = nullptr;
      }
    }
    if (!why.empty()) {
      // Drawing in software either way: the own rasteriser straight into the window's surface
      // is several times cheaper than SDL's renderer or a software OpenGL, and needs no GL context.
      m.window_surface = true;
      m.software = true;
      m.surface_reason = why;
    }
  }

  // This path has no SDL renderer: m.sdl is null, the caches are attached without one, and the
  // canvas is drawn entirely by the CPU.
  if (m.window_surface) {
    m.own_raster = true;
    // Left to itself SDL backs a window surface with a texture of its GL renderer (loading a
    // software OpenGL for nothing); the plain X11/Wayland framebuffer is what is wanted here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m.canvas = SDL_CreateRGBSurfaceWithFormat(0, logical_width, logical_height, 32, SDL_PIXELFORMAT_RGB888);
    // The returned surface belongs to the window and is not kept; the call only proves here that
    // one can be had.
    if (!m.canvas || !SDL_GetWindowSurface(m.window)) {
      log::errorf("Renderer: cannot draw into the window: {}", SDL_GetError());
      shutdown();
      return false;
    }
    m.textures.attach(nullptr, true);
    m.text.attach({nullptr, true, true});
    m.ready = true;
    // Registered last, once nothing can fail any more. SDL keeps the address of the Impl, so
    // shutdown must remove the watch with the same pair of arguments.
    SDL_AddEventWatch(&Renderer::Impl::watch_window, &m);
    log::infof("Renderer: window {}x{} drawn by the own rasteriser through the window surface ({})", window_size().x,
               window_size().y, m.surface_reason);
    return true;
  }

  // A real window can be resized, so it always counts as letterboxed. An offscreen one does so
  // only when its size differs from the logical size.
  const bool letterboxed = !options.headless || m.options.headless_window_size != glm::ivec2(logical_width, logical_height);
  m.own_raster = m.software && options.own_software_rasteriser;
  if (m.own_raster && !letterboxed) {
    // At exactly the logical size the canvas is the offscreen surface itself, which saves a copy.
    // shutdown checks for this sharing so that it does not free the surface twice.
    m.canvas = m.surface;
  } else if (m.own_raster) {
    m.canvas = SDL_CreateRGBSurfaceWithFormat(0, logical_width, logical_height, 32, SDL_PIXELFORMAT_RGB888);
    // The CPU draws into the canvas, and present uploads it into this streaming texture to let SDL
    // scale it.
    m.canvas_texture = SDL_CreateTexture(m.sdl, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, logical_width,
                                         logical_height);
    if (!m.canvas || !m.canvas_texture || !set_offscreen_letterbox(m)) {
      log::errorf("Renderer: cannot make the {}x{} frame: {}", logical_width, logical_height, SDL_GetError());
      shutdown();
      return false;
    }
    // The frame is opaque, so copying it replaces the pixels below instead of blending with them.
    SDL_SetTextureBlendMode(m.canvas_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m.canvas_texture, SDL_ScaleModeNearest);
  } else if (letterboxed) {
    // SDL draws into this logical-size target and present scales it to the output. Without a
    // letterbox there is no frame texture, and drawing goes directly to the offscreen surface.
    m.frame = SDL_CreateTexture(m.sdl, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, logical_width, logical_height);
    if (!m.frame || !set_offscreen_letterbox(m)) {
      log::errorf("Renderer: cannot make the {}x{} frame: {}", logical_width, logical_height, SDL_GetError());
      shutdown();
      return false;
    }
    SDL_SetTextureBlendMode(m.frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m.frame, m.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawBlendMode(m.sdl, SDL_BLENDMODE_BLEND);
  if (m.window) SDL_AddEventWatch(&Renderer::Impl::watch_window, &m);
  m.textures.attach(m.sdl, m.own_raster);
  m.text.attach({m.sdl, m.own_raster, m.software});
  m.ready = true;
  log::infof("Renderer: {} {}x{}{}", options.headless ? "offscreen" : (m.software ? "software window" : "window"),
             window_size().x, window_size().y, letterboxed ? " (letterboxed 1920x1080)" : "");
  return true;
}

// Order matters here. The event watch goes first because it points at this Impl; the caches and
// textures go while their renderer still exists; the renderer goes before the surface or window it
// draws to. Every pointer is then cleared, which makes a second call harmless, as happens when
// init and later the destructor both call it.
void Renderer::shutdown() {
  Impl& m = *impl_;
  if (m.window) SDL_DelEventWatch(&Renderer::Impl::watch_window, &m);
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
  m.ready = false;
  m.window_surface = false;
  m.recorded.clear();
  m.shown.clear();
  m.recorded_count = m.shown_count = 0;
  // With shown_valid false the first frame after a new init is drawn whole instead of being
  // compared with an old one.
  m.pending = m.frame_open = m.shown_valid = false;
  m.unpresented.clear();
  m.present_all = true;
  m.last_window_surface = nullptr;
  m.canvas = nullptr;
  m.own_raster = false;
  m.sdl = nullptr;
  m.surface = nullptr;
  m.window = nullptr;
  m.video_started = false;
  m.software = false;
}

bool Renderer::ready() const { return impl_->ready; }
bool Renderer::headless() const { return impl_->ready && impl_->options.headless; }
bool Renderer::software() const { return impl_->software; }

void Renderer::begin_frame(Color clear) {
  Impl& m = *impl_;
  if (!m.ready) return;
  // Only the count goes back to zero. The vector keeps its old elements, so code that walks a
  // recording must stop at recorded_count and not at the vector's size.
  m.recorded_count = 0;
  // Alpha is forced to 1 because the finished frame is opaque.
  m.recorded_clear = clear.with_alpha(1);
  m.pending = true;
  m.frame_open = true;
  m.recorded_since_release = true;
}

void Renderer::end_frame() {
  Impl& m = *impl_;
  if (!m.ready) return;
  // Cleared before flush, which would otherwise copy the finished recording back as the start of a
  // frame still being recorded.
  m.frame_open = false;
  // The frame stays pending, and a later flush draws it. If another begin_frame comes first, this
  // recording is replaced without ever being rasterised.
  if (m.options.draw_on_demand) return;
  m.flush();
  m.present();
}

// Forces the next flush to redraw everything and the next present to show it. A recording that is
// already pending is newer than the frame on screen and is left as it is.
void Renderer::invalidate() {
  Impl& m = *impl_;
  if (!m.pending && m.shown_valid) {  // nothing new recorded: redraw the frame on screen
    m.recorded.assign(m.shown.begin(), m.shown.begin() + static_cast<long>(m.shown_count));
    m.recorded_count = m.shown_count;
    m.recorded_clear = m.shown_clear;
  }
  m.shown_valid = false;
  m.pending = true;
  m.present_all = true;
}

std::string_view Renderer::path() const {
  const Impl& m = *impl_;
  if (m.window_surface) return "window surface";
  if (m.options.headless) return "offscreen";
  return m.software ? "software renderer" : "accelerated";
}

// Deduced from the chosen path, not asked of SDL: the accelerated window renderer is the one
// created with SDL_RENDERER_PRESENTVSYNC.
bool Renderer::vsync() const {
  const Impl& m = *impl_;
  return m.ready && m.window && !m.window_surface && !m.software;
}

// Brings the frame's pixels up to date with the recording. Commands also found in the last shown
// frame keep their bounds; those that are new or gone mark their area dirty, and only dirty areas
// are drawn again. A different clear colour touches every pixel, so it skips the comparison. Does
// nothing when no recording is pending.
void Renderer::Impl::flush() {
  using render_detail::DrawCommand;
  using render_detail::PixelRect;
  if (!ready || !pending) return;
  pending = false;
  const PixelRect whole{0, 0, logical_width, logical_height};
  const bool same_clear = shown_valid && recorded_clear == shown_clear;
  render_detail::DirtyRegion dirty;
  bool redraw_all = !same_clear;
  if (!redraw_all) {
    render_detail::match_commands(shown, shown_count, recorded, recorded_count, match);
    old_kept.assign(shown_count, 0);
    for (std::size_t i = 0; i < recorded_count; ++i) {
      DrawCommand& c = recorded[i];
      if (match[i] >= 0) {
        // The bounds are carried over without preparing the command, so an unchanged picture
        // outside the dirty area costs next to nothing.
        c.bounds = shown[static_cast<std::size_t>(match[i])].bounds;
        old_kept[static_cast<std::size_t>(match[i])] = 1;
      } else {
        render_detail::prepare(*this, c);
        dirty.add(c.bounds);
      }
    }
    // What disappeared must be painted over with whatever lies beneath it, so its old area is
    // dirty too.
    for (std::size_t j = 0; j < shown_count; ++j)
      if (!old_kept[j]) dirty.add(shown[j].bounds);
    render_detail::prefetch_approaching(*this);
    // SDL drawing has no cheap clip: any change redraws the whole frame.
    if (!dirty.empty() && (!own_raster || dirty.area() * 10 > whole.area() * 6)) redraw_all = true;
  }
  if (redraw_all) dirty.add_all(whole);

  if (!dirty.empty()) {
    ++counters.frames_rasterised;
    const SDL_Color clear{to_byte(recorded_clear.r), to_byte(recorded_clear.g), to_byte(recorded_clear.b), 255};
    if (own_raster) {
      // Each dirty rect is cleared and then gets the commands in recorded order, so overlapping
      // pictures stack as they do in a full redraw.
      for (const PixelRect& r : dirty.rects()) {
        render_detail::SoftTarget clip = soft_target();
        clip.clip_x0 = r.x0;
        clip.clip_y0 = r.y0;
        clip.clip_x1 = r.x1;
        clip.clip_y1 = r.y1;
        render_detail::soft_clear(clip, clear);
        counters.pixels_redrawn += r.area();
        for (std::size_t i = 0; i < recorded_count; ++i) {
          DrawCommand& c = recorded[i];
          // Bounds carried over from the last frame are enough to skip an unprepared command. In a
          // full redraw the comparison may not have run, so the bounds count only after prepare.
          if (!c.prepared && !redraw_all && !c.bounds.intersects(r)) continue;
          render_detail::prepare(*this, c);
          if (c.bounds.intersects(r)) render_detail::draw_prepared(*this, c, &clip);
        }
        // Rects add up here over several flushes until a present takes them all.
        unpresented.add(r);
      }
    } else {
      // SDL drawing covers the whole frame without a clip. With no frame texture the current
      // target, the offscreen surface, is drawn to directly.
      if (frame) SDL_SetRenderTarget(sdl, frame);
      SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, 255);
      SDL_RenderClear(sdl);
      for (std::size_t i = 0; i < recorded_count; ++i) {
        render_detail::prepare(*this, recorded[i]);
        render_detail::draw_prepared(*this, recorded[i], nullptr);
      }
      counters.pixels_redrawn += whole.area();
      unpresented.add_all(whole);
    }
  }

  // The recording is now what the frame shows; a frame still open goes on recording after it.
  std::swap(shown, recorded);
  // After the swap recorded holds the older frame's commands, so both the count and the contents
  // have to be settled below.
  shown_count = recorded_count;
  shown_clear = recorded_clear;
  shown_valid = true;
  // When flush is called in the middle of a frame, as a capture may do, the commands so far are
  // copied back and recorded_count stays, so that recording continues where it was.
  if (frame_open) {
    recorded.assign(shown.begin(), shown.begin() + static_cast<long>(shown_count));
  } else {
    recorded_count = 0;
  }
}

void Renderer::Impl::presented() {
  // The moment a player first sees the game: start-up benchmarks wait for this line.
  if (++counters.presents == 1 && window) log::info("Renderer: first frame shown");
}

// Shows what flush has drawn and does not call flush itself. With no new pixels and no present_all
// request it returns early and leaves the output as it is.
void Renderer::Impl::present() {
  if (!ready) return;
  if (window_surface) {
    present_window_surface();
    return;
  }
  if (unpresented.empty() && !present_all) return;
  if (own_raster) {
    if (!canvas_texture) {  // drawn straight into the offscreen window
      unpresented.clear();
      present_all = false;
      return;
    }
    // The whole canvas is uploaded even when only a few rects changed.
    SDL_UpdateTexture(canvas_texture, nullptr, canvas->pixels, canvas->pitch);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_Rect dst = frame_rect();
    // A window gets an explicit target rect. The offscreen renderer has a logical size set, so a
    // null rect already lands inside the bars.
    SDL_RenderCopy(sdl, canvas_texture, nullptr, window ? &dst : nullptr);
  } else if (frame) {
    // Back to the real output first; otherwise the frame texture would be copied onto itself.
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);  // the bars
    const SDL_Rect dst = frame_rect();
    SDL_RenderCopy(sdl, frame, nullptr, window ? &dst : nullptr);
  }
  SDL_RenderPresent(sdl);
  presented();
  unpresented.clear();
  present_all = false;
}

// Measured in output pixels, not window units, because SDL_RenderCopy works in pixels; on high-DPI
// displays the two differ.
SDL_Rect Renderer::Impl::frame_rect() const {
  int w = 0, h = 0;
  if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
  const WindowRect lb = render_detail::compute_letterbox(glm::vec2(w, h), glm::vec2(logical_width, logical_height));
  return {static_cast<int>(lb.x), static_cast<int>(lb.y), static_cast<int>(lb.w), static_cast<int>(lb.h)};
}

glm::ivec2 Renderer::pixel_size() const {
  const Impl& m = *impl_;
  int w = 0, h = 0;
  // The sources are tried in order: the renderer's output, the window surface last drawn to, the
  // window's own pixel size, then the offscreen surface. With none of them the result is 0x0.
  if (m.window && m.sdl) {
    SDL_GetRendererOutputSize(m.sdl, &w, &h);
  } else if (m.window && m.last_window_surface) {
    return m.last_window_surface_size;  // what the frame was last scaled into
  } else if (m.window) {
    SDL_GetWindowSizeInPixels(m.window, &w, &h);
  } else if (m.surface) {
    return {m.surface->w, m.surface->h};
  }
  return {w, h};
}

glm::ivec2 Renderer::window_position() const {
  int x = 0, y = 0, top = 0, left = 0;
  if (!impl_->window) return {0, 0};
  SDL_GetWindowPosition(impl_->window, &x, &y);
  // Window managers place a new window's frame where it is asked to be: the frame's corner is
  // what opens the next window in the same place.
  if (SDL_GetWindowBordersSize(impl_->window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  // A drawing area at (100, 130) with a left border of 5 and a title bar of 30 gives (95, 100).
  // When the borders are unknown they count as zero.
  return {x - left, y - top};
}

std::uint32_t Renderer::window_id() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

bool Renderer::window_visible() const {
  const Impl& m = *impl_;
  // There is no window to hide in offscreen mode, so the answer is true and callers go on drawing.
  if (!m.window) return true;
  const Uint32 flags = SDL_GetWindowFlags(m.window);
  return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool Renderer::fullscreen() const {
  const Impl& m = *impl_;
  return m.window && (SDL_GetWindowFlags(m.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Renderer::set_fullscreen(bool on) {
  Impl& m = *impl_;
  if (!m.window || on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::warningf("Renderer: cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
  // The window's size may have changed, so the same frame has to be scaled again even if no pixel
  // of it was redrawn.
  m.present_all = true;
}

// Repeats the last rasterised frame when a full present is due, for example after a full-screen
// switch. It does not flush, so a pending recording stays pending.
void Renderer::present_again() {
  Impl& m = *impl_;
  if (m.ready && m.window && m.present_all && m.shown_valid) m.present();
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

// The bars are worked out in pixels and then scaled to window units. A 500x500 window with
// 1000x1000 pixels has the frame at y 219 and height 562 in pixels, which is returned as 109.5 and
// 281.
WindowRect Renderer::letterbox() const {
  const glm::vec2 units(window_size()), pixels(pixel_size());
  WindowRect lb = render_detail::compute_letterbox(pixels, glm::vec2(logical_width, logical_height));
  if (pixels.x <= 0 || pixels.y <= 0) return lb;
  const glm::vec2 k = units / pixels;
  return {lb.x * k.x, lb.y * k.y, lb.w * k.x, lb.h * k.y};
}

glm::vec2 Renderer::logical_to_window(glm::vec2 p) const {
  return render_detail::frame_to_window(p, glm::vec2(window_size()), glm::vec2(pixel_size()));
}

glm::vec2 Renderer::window_to_logical(glm::vec2 p) const {
  return render_detail::window_to_frame(p, glm::vec2(window_size()), glm::vec2(pixel_size()));
}

TextureCache& Renderer::textures() { return impl_->textures; }

// The callback has to run before the release, because what it asks for decides what stays. The
// next flush then redraws the whole frame.
void Renderer::keep_only(const std::function<void()>& prefetch_needed) {
  Impl& m = *impl_;
  if (!m.ready) return;
  prefetch_needed();
  invalidate();  // the frame on screen may lose its pictures
  render_detail::CacheAccess::of(m.textures).release_unkept();
}

// Lets go of pictures and texts no longer in use, in three steps: prepare the commands of recent
// frames so their pictures count as used, drop asset handles that should not keep a picture alive,
// then let both caches release the rest.
void Renderer::release_unused() {
  Impl& m = *impl_;
  // What a frame recorded since the last call draws counts as drawn, even when an unchanged
  // frame was not rasterised again; stale recordings let go of their pictures.
  if (m.recorded_since_release) {
    for (std::size_t i = 0; i < m.shown_count; ++i) {
      // The flag is cleared first so that prepare does not take the command for one already dealt
      // with.
      m.shown[i].prepared = false;
      render_detail::prepare(m, m.shown[i]);
    }
    for (std::size_t i = 0; i < m.recorded_count; ++i) {
      m.recorded[i].prepared = false;
      render_detail::prepare(m, m.recorded[i]);
    }
  } else {
    invalidate();  // its pictures may go: it is redrawn whole if asked for again
  }
  m.recorded_since_release = false;
  // Pictures made at run time die with their last handle: the frame on screen lets go of them
  // (and is redrawn whole, without them, if asked for again).
  const auto dynamic = [](const render_detail::DrawCommand& c) {
    return c.asset && c.asset->kind == render_detail::SpriteKind::dynamic;
  };
  // Must come before the handles are reset. invalidate may copy the shown commands into the
  // recording, and the next loop then clears the handles in those copies as well.
  if (std::any_of(m.shown.begin(), m.shown.begin() + static_cast<long>(m.shown_count), dynamic)) invalidate();
  // A frame still being recorded keeps its dynamic pictures, since it has yet to be drawn.
  for (std::size_t i = 0; i < m.recorded_count; ++i)
    if (dynamic(m.recorded[i]) && !m.frame_open) m.recorded[i].asset.reset();
  for (std::size_t i = 0; i < m.shown_count; ++i)
    if (dynamic(m.shown[i])) m.shown[i].asset.reset();
  // Elements beyond the counts are left over from longer frames, and their handles would keep
  // pictures alive that nothing draws.
  for (std::size_t i = m.shown_count; i < m.shown.size(); ++i) m.shown[i].asset.reset();
  for (std::size_t i = m.recorded_count; i < m.recorded.size(); ++i) m.recorded[i].asset.reset();
  m.textures.release_unused();
  m.text.release_unused();
  // Prepared state may refer to textures that were just released, so each command has to be
  // prepared again before it is next drawn.
  for (auto& c : m.shown) c.prepared = false;
  for (auto& c : m.recorded) c.prepared = false;
#ifdef __GLIBC__
  // The pictures of a scene are made in many threads' heaps; what they freed stays mapped until
  // the heaps are trimmed, so each room visit would leave the process a little heavier.
  malloc_trim(0);
#endif
}

// The buffer must hold 1920 x 1080 x 3 = 6,220,800 bytes of tightly packed RGB. The flush comes
// first so that a frame left pending is included.
bool Renderer::Impl::read_frame(std::uint8_t* pixels) {
  flush();
  if (own_raster) {
    if (SDL_ConvertPixels(logical_width, logical_height, canvas->format->format, canvas->pixels, canvas->pitch,
                          SDL_PIXELFORMAT_RGB24, pixels, logical_width * 3) == 0)
      return true;
    log::errorf("Renderer: cannot read the frame: {}", SDL_GetError());
    return false;
  }
  // The caller's render target is put back after reading, so drawing can go on where it was.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  if (frame) SDL_SetRenderTarget(sdl, frame);
  const SDL_Rect all{0, 0, logical_width, logical_height};
  const int rc = SDL_RenderReadPixels(sdl, &all, SDL_PIXELFORMAT_RGB24, pixels, logical_width * 3);
  if (frame) SDL_SetRenderTarget(sdl, previous);
  if (rc != 0) log::errorf("Renderer: cannot read the frame: {}", SDL_GetError());
  return rc == 0;
}

bool Renderer::capture_into(Image& image) const {
  if (!impl_->ready) {
    log::error("Renderer: capture without a renderer");
    return false;
  }
  // The size is the logical one whatever the window's size, so captures do not contain the bars.
  image.resize(logical_width, logical_height);
  return impl_->read_frame(image.data());
}

bool Renderer::write_png(const std::filesystem::path& path) const {
  Impl& m = *impl_;
  if (!m.ready) {
    log::error("Renderer: capture without a renderer");
    return false;
  }
  // Without the own canvas the pixels have to be read back through SDL, so this path needs a full
  // image in memory.
  if (!m.own_raster) {
    const Image image = capture();
    return !image.empty() && image.write_png(path);
  }
  m.flush();
  // One buffer of 5,760 bytes serves all rows. That is allowed because save_png needs a row only
  // until it asks for the next.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(logical_width) * 3);
  // The row callback cannot report a failure to save_png, so this flag carries it out, and the
  // result is false even if the file was written.
  bool converted = true;
  const bool written = render_detail::save_png(path, logical_width, logical_height, [&](int y) {
    // Rows are found by the surface's pitch, which may be larger than the width times the pixel
    // size.
    const auto* src = static_cast<const std::uint8_t*>(m.canvas->pixels) + static_cast<std::size_t>(y) * m.canvas->pitch;
    if (SDL_ConvertPixels(logical_width, 1, m.canvas->format->format, src, m.canvas->pitch, SDL_PIXELFORMAT_RGB24,
                          row.data(), logical_width * 3) != 0)
      converted = false;
    return static_cast<const std::uint8_t*>(row.data());
  });
  if (!converted) log::errorf("Renderer: cannot read the frame: {}", SDL_GetError());
  return written && converted;
}

Image Renderer::capture() const {
  Image image;
  if (!capture_into(image)) return {};
  return image;
}

// Unlike capture, this returns the offscreen window as presented, at its own size and with the
// bars. The surface exists only in headless mode, so a real window gives an empty image.
Image Renderer::capture_window() const {
  Impl& m = *impl_;
  if (!m.surface) {
    log::error("Renderer: capture_window needs the offscreen (headless) renderer");
    return {};
  }
  m.flush();
  m.present();
  // SDL may still hold queued drawing. It must be carried out before the surface's memory is read
  // directly.
  SDL_RenderFlush(m.sdl);
  Image image(m.surface->w, m.surface->h);
  if (SDL_ConvertPixels(m.surface->w, m.surface->h, m.surface->format->format, m.surface->pixels, m.surface->pitch,
                        SDL_PIXELFORMAT_RGB24, image.data(), m.surface->w * 3) != 0) {
    log::errorf("Renderer: cannot read the offscreen window: {}", SDL_GetError());
    return {};
  }
  return image;
}

// Starts from a copy of the drawing counters and fills in the sprite and text figures from the two
// caches at the moment of the call.
Renderer::Stats Renderer::stats() const {
  const TextureCache::Stats s = impl_->textures.stats();
  Stats out = impl_->counters;
  out.sprite_textures = s.textures;
  out.sprite_rasterisations = s.rasterisations;
  out.text_textures = impl_->text.texture_count();
  out.text_renders = impl_->text.renders();
  return out;
}

}  // namespace engine
