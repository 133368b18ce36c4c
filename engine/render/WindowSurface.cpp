// Presenting the own rasteriser's frame through the window surface: the changed regions of the
// 1920x1080 canvas are scaled (nearest texel, the same mapping for every region) into the
// letterboxed window and only those rects are pushed to the screen.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Geometry.h"
#include "engine/render/RendererImpl.h"

namespace engine {

int Renderer::Impl::watch_window(void* self, SDL_Event* event) {
  auto* m = static_cast<Renderer::Impl*>(self);
  if (event->type == SDL_WINDOWEVENT && m->window && event->window.windowID == SDL_GetWindowID(m->window)) {
    switch (event->window.event) {
      // After these events the window may no longer show the last frame, so changed regions alone
      // would not be enough.
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN: m->present_all = true; break;
      default: break;
    }
  }
  return 0;
}

void Renderer::Impl::present_window_surface() {
  SDL_Surface* out = SDL_GetWindowSurface(window);
  if (!out) return;
  const glm::ivec2 size(out->w, out->h);
  // The size is compared too, since a new surface may reuse the old one's address; both axis maps
  // depend on it.
  if (out != last_window_surface || size != last_window_surface_size) {
    last_window_surface = out;
    last_window_surface_size = size;
    present_all = true;
    // Window pixel -> canvas pixel, by the pixel's centre; outside the picture: -1 (a bar).
    const WindowRect lb = render_detail::compute_letterbox(glm::vec2(size), glm::vec2(logical_width, logical_height));
    const double scale = lb.w / logical_width;
    // With scale 0.5 and offset 30, window pixel 30 gives floor(0.5 / 0.5) = 1, while pixel 29
    // gives -1 and stays a bar.
    const auto map_axis = [scale](std::vector<int>& map, int n, double offset, int logical) {
      map.assign(static_cast<std::size_t>(n), -1);
      if (!(scale > 0)) return;
      for (int i = 0; i < n; ++i) {
        const double v = std::floor((i + 0.5 - offset) / scale);
        if (v >= 0 && v < logical) map[static_cast<std::size_t>(i)] = static_cast<int>(v);
      }
    };
    map_axis(column_map, size.x, lb.x, logical_width);
    map_axis(row_map, size.y, lb.y, logical_height);
  }
  if (unpresented.empty() && !present_all) return;

  // Window rects holding every window pixel whose source lies in a changed canvas rect.
  std::vector<SDL_Rect> rects;
  // Gives the half-open span [first, last) of window pixels that sample [lo, hi), or -1 for both
  // when none does. The maps never decrease inside the picture, so the matches are contiguous: in
  // the example above, canvas 2 to 6 gives 31 to 33.
  const auto window_span = [](const std::vector<int>& map, int lo, int hi, int& first, int& last) {
    first = -1;
    last = -1;
    for (int i = 0; i < static_cast<int>(map.size()); ++i)
      if (map[static_cast<std::size_t>(i)] >= lo && map[static_cast<std::size_t>(i)] < hi) {
        if (first < 0) first = i;
        last = i + 1;
      }
  };
  if (present_all) {
    rects.push_back({0, 0, size.x, size.y});
  } else {
    for (const render_detail::PixelRect& r : unpresented.rects()) {
      int x0, x1, y0, y1;
      window_span(column_map, r.x0, r.x1, x0, x1);
      window_span(row_map, r.y0, r.y1, y0, y1);
      // When the canvas is shrunk, a thin rect can fall between the sampled texels; no window
      // pixel shows it, so it is dropped.
      if (x0 >= 0 && y0 >= 0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
  }
  // Returning here leaves the changed regions and present_all as they are, so the next call tries
  // again.
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
  const bool same_format = out->format->BytesPerPixel == 4 && out->format->Rmask == 0x00ff0000u &&
                           out->format->Gmask == 0x0000ff00u && out->format->Bmask == 0x000000ffu;
  const auto* src = static_cast<const std::uint32_t*>(canvas->pixels);
  // Counted in pixels, because src is a pointer to 32-bit pixels.
  const int src_pitch = canvas->pitch / 4;
  for (const SDL_Rect& r : rects) {
    row_buffer.resize(static_cast<std::size_t>(r.w));
    for (int y = r.y; y < r.y + r.h; ++y) {
      const int sy = row_map[static_cast<std::size_t>(y)];
      const std::uint32_t* src_row = sy >= 0 ? src + static_cast<std::size_t>(sy) * src_pitch : nullptr;
      for (int x = 0; x < r.w; ++x) {
        const int sx = column_map[static_cast<std::size_t>(r.x + x)];
        // Bars are painted black here, so a full present also overwrites whatever the surface held
        // outside the picture.
        row_buffer[static_cast<std::size_t>(x)] = src_row && sx >= 0 ? src_row[sx] : 0xff000000u;
      }
      auto* dst = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::size_t>(y) * out->pitch +
                  static_cast<std::size_t>(r.x) * out->format->BytesPerPixel;
      // With matching channel masks the row is copied as it is; other window formats are converted
      // one row at a time.
      if (same_format)
        std::memcpy(dst, row_buffer.data(), row_buffer.size() * 4);
      else
        SDL_ConvertPixels(r.w, 1, SDL_PIXELFORMAT_RGB888, row_buffer.data(), r.w * 4, out->format->format, dst,
                          out->pitch);
    }
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  // The list is empty when no changed region reaches a window pixel; then nothing is pushed, yet
  // the regions still count as handled below.
  if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    presented();
  }
  unpresented.clear();
  present_all = false;
}

}  // namespace engine
