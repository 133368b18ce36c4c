#include "engine/render/SvgRaster.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include <SDL_image.h>

#include "engine/render/SvgSize.h"

namespace engine::render_detail {
namespace {

SDL_Surface* rasterise_whole(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!surface || (surface->w == width && surface->h == height)) return surface;
  // SDL_image keeps the picture's aspect and rounds on its own, so a size can come back a pixel
  // or two off the one asked for: stretch it to the exact size rather than fail.
  SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
  if (exact) {
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(surface, nullptr, exact, nullptr) != 0) {
      SDL_FreeSurface(exact);
      exact = nullptr;
    }
  }
  SDL_FreeSurface(surface);
  return exact;
}

// Rasterises `svg` into rows [top, top + rows) of `out`; returns whether those rows are all opaque.
bool rasterise_rows(const std::string& svg, int top, int rows, SoftImage& out, bool& opaque) {
  SDL_Surface* surface = rasterise_whole(svg, out.width, rows);
  const bool ok = surface && surface->h == rows && store_surface_rows(surface, out, top, opaque);
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

constexpr int min_banded_pixels = 512 * 512;
constexpr int min_band_rows = 48;

// Helper threads of every rasterisation in the process together (the prefetch worker and a frame
// may rasterise at once): more would not finish sooner, and each holds its own band in memory.
// Process-wide on purpose: it bounds the threads of the whole process, whichever runtime asks.
constexpr int max_helpers = 7;
std::atomic<int> g_helpers{0};

// Reserves up to `wanted` helper threads; returns how many were granted.
int reserve_helpers(int wanted) {
  int now = g_helpers.load();
  for (;;) {
    const int granted = std::clamp(max_helpers - now, 0, wanted);
    if (granted == 0 || g_helpers.compare_exchange_weak(now, now + granted)) return granted;
  }
}

}  // namespace

bool rasterise_svg(const std::string& svg, int width, int height, SoftImage& out, int max_threads) {
  if (!out.allocate(width, height)) return false;
  const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::min(max_threads, hardware);
  const auto box = svg_view_box(svg);
  if (threads < 2 || static_cast<long>(width) * height < min_banded_pixels || !box)
    return rasterise_rows(svg, 0, height, out, out.opaque);

  // More bands than threads, taken in turn, so a busy strip does not hold the others up. Each
  // band shows a strip of the viewBox at the whole picture's scale, so the strips join exactly.
  const int bands = std::clamp(threads * 3, 1, std::max(1, height / min_band_rows));
  const int band_rows = (height + bands - 1) / bands;
  const double scale = std::min(width / static_cast<double>(box->z), height / static_cast<double>(box->w));
  struct Band {
    std::string svg;
    int top = 0, rows = 0;
    bool ok = false, opaque = false;
  };
  std::vector<Band> work;
  for (int top = 0; top < height; top += band_rows) {
    Band b;
    b.top = top;
    b.rows = std::min(band_rows, height - top);
    auto doc = svg_with_view(svg, glm::vec4(box->x, static_cast<float>(box->y + top / scale), box->z,
                                            static_cast<float>(b.rows / scale)));
    if (!doc) return rasterise_rows(svg, 0, height, out, out.opaque);
    b.svg = std::move(*doc);
    work.push_back(std::move(b));
  }
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < work.size();)
      work[i].ok = rasterise_rows(work[i].svg, work[i].top, work[i].rows, out, work[i].opaque);
  };
  const int granted = reserve_helpers(threads - 1);
  std::vector<std::thread> helpers;
  for (int i = 0; i < granted; ++i) {
    try {
      helpers.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // fewer threads then; this one still does every band left
    }
  }
  worker();
  for (std::thread& t : helpers) t.join();
  g_helpers -= granted;
  if (!std::all_of(work.begin(), work.end(), [](const Band& b) { return b.ok; }))
    return rasterise_rows(svg, 0, height, out, out.opaque);  // let the error come from one plain try
  out.opaque = std::all_of(work.begin(), work.end(), [](const Band& b) { return b.opaque; });
  return true;
}

}  // namespace engine::render_detail
