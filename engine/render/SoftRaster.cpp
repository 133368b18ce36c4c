#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render_detail {
namespace {

// x * y / 255, rounded, for x, y in 0..255.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t p = x * y + 128;
  return (p + (p >> 8)) >> 8;
}

// Straight-alpha ARGB over opaque XRGB, two channels a multiply; exact to within one step.
inline std::uint32_t blend(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  const std::uint32_t ia = 255 - a;
  std::uint32_t rb = (s & 0xff00ffu) * a + (d & 0xff00ffu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  std::uint32_t g = (s & 0x00ff00u) * a + (d & 0x00ff00u) * ia + 0x008000u;
  g = ((g + ((g >> 8) & 0x00ff00u)) >> 8) & 0x00ff00u;
  return 0xff000000u | rb | g;
}

struct Tint {
  std::uint32_t r, g, b, a;
  bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

inline std::uint32_t tint(std::uint32_t s, const Tint& t) {
  return (mul255(s >> 24, t.a) << 24) | (mul255((s >> 16) & 0xff, t.r) << 16) | (mul255((s >> 8) & 0xff, t.g) << 8) |
         mul255(s & 0xff, t.b);
}

enum class Op { copy, blend, tint_blend };

#if defined(__SSE2__)
// x * y / 255 rounded, per 16-bit lane (x, y <= 255).
inline __m128i mul255_epi16(__m128i x, __m128i y) {
  const __m128i p = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
}

// Two pixels unpacked to 16-bit lanes: src over dst by src alpha.
inline __m128i blend_epi16(__m128i s, __m128i d) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  __m128i p = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
}

// Blends a run of 1:1 texels over the frame, four pixels at a time; runs of fully transparent
// or fully opaque texels (most of a sprite) skip the arithmetic.
template <bool tinted>
int blend_run_sse2(std::uint32_t* dst, const std::uint32_t* src, int n, const Tint& t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i tint16 = _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                                       static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                                       static_cast<short>(t.g), static_cast<short>(t.b));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const int mask_all = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha));
    if constexpr (!tinted) {
      if (mask_all == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
        continue;
      }
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero)) == 0xFFFF) continue;
    __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
    if constexpr (tinted) {
      s_lo = mul255_epi16(s_lo, tint16);
      s_hi = mul255_epi16(s_hi, tint16);
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i r_lo = blend_epi16(s_lo, _mm_unpacklo_epi8(d, zero));
    const __m128i r_hi = blend_epi16(s_hi, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(r_lo, r_hi), alpha));
  }
  return i;
}
#endif

template <Op op>
inline void put(std::uint32_t& d, std::uint32_t s, const Tint& t) {
  if constexpr (op == Op::copy) {
    d = s | 0xff000000u;
  } else if constexpr (op == Op::blend) {
    d = blend(s, d);
  } else {
    d = blend(tint(s, t), d);
  }
}

// Blends (or copies, for opaque pictures) a run of texels already in frame order.
template <Op op>
inline void put_run(std::uint32_t* dst, const std::uint32_t* src, int n, const Tint& t) {
  if constexpr (op == Op::copy) {
    // A plain loop, not memcpy: glibc's "rep movsb" copy runs several times slower on some
    // CPUs for the source/destination offsets frames and pictures happen to have.
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
    for (; i < n; ++i) dst[i] = src[i];
  } else {
    int i = 0;
#if defined(__SSE2__)
    i = blend_run_sse2<op == Op::tint_blend>(dst, src, n, t);
#endif
    for (; i < n; ++i) put<op>(dst[i], src[i], t);
  }
}

// One row of a texture span. `tx`, `ty` are 16.16 texel positions at the first pixel.
template <Op op>
void textured_row(std::uint32_t* dst, int n, const SoftImage& img, std::int64_t tx, std::int64_t ty, std::int64_t dtx,
                  std::int64_t dty, const Tint& t) {
  const int w = img.width, h = img.height;
  const auto clamp_x = [w](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v >> 16, 0, w - 1)); };
  const auto clamp_y = [h](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v >> 16, 0, h - 1)); };
  if (dty == 0 && dtx == 65536) {
    const int row = clamp_y(ty);
    const int first = static_cast<int>(tx >> 16);
    if (first >= 0 && first + n <= w) {
      // 1:1 run of one texel row: skip the row's transparent margins.
      const int begin = std::max(first, static_cast<int>(img.row_begin[row]));
      const int end = std::min(first + n, static_cast<int>(img.row_end[row]));
      if (begin < end)
        put_run<op>(dst + (begin - first), img.pixels.get() + static_cast<std::size_t>(row) * w + begin, end - begin, t);
      return;
    }
  }
  // Scaled, mirrored or rotated: gather the texels in frame order, then blend them as a run.
  constexpr int chunk = 256;
  std::uint32_t buffer[chunk];
  for (int done = 0; done < n; done += chunk) {
    const int count = std::min(chunk, n - done);
    if (dty == 0) {
      const std::uint32_t* src = img.pixels.get() + static_cast<std::size_t>(clamp_y(ty)) * w;
      for (int i = 0; i < count; ++i, tx += dtx) buffer[i] = src[clamp_x(tx)];
    } else {
      for (int i = 0; i < count; ++i, tx += dtx, ty += dty)
        buffer[i] = img.pixels[static_cast<std::size_t>(clamp_y(ty)) * w + clamp_x(tx)];
    }
    put_run<op>(dst + done, buffer, count, t);
  }
}

// Pixel indices x (centres at x + 0.5) with 0 <= value0 + x * slope < 1, intersected into [lo, hi).
// `inverse` is 1 / slope (0 when slope is 0).
inline void limit_span(double value0, double slope, double inverse, int& lo, int& hi) {
  if (slope == 0) {
    if (!(value0 >= 0 && value0 < 1)) hi = lo;
    return;
  }
  double a, b;  // x in [a, b)
  if (slope > 0) {
    a = std::ceil(-value0 * inverse);
    b = std::ceil((1 - value0) * inverse);
  } else {
    a = std::floor((1 - value0) * inverse) + 1;
    b = std::floor(-value0 * inverse) + 1;
  }
  // Clamp in doubles first: a huge or degenerate quad may put a and b far outside int.
  const double new_lo = std::max<double>(lo, a), new_hi = std::min<double>(hi, b);
  if (!(new_lo < new_hi)) {
    hi = lo;
    return;
  }
  lo = static_cast<int>(new_lo);
  hi = static_cast<int>(new_hi);
}

// 16.16 fixed point of v, rounded (libm's llround is not inlined).
inline std::int64_t to_fixed(double v) {
  constexpr double limit = 4.0e18;  // inside int64, whatever a degenerate quad asks for
  const double f = std::clamp(v * 65536.0, -limit, limit);
  return static_cast<std::int64_t>(f >= 0 ? f + 0.5 : f - 0.5);
}

}  // namespace

bool SoftImage::allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) {
    SDL_SetError("unusable picture size %dx%d", w, h);
    return false;
  }
  width = w;
  height = h;
  pixels = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(w) * h);
  row_begin.assign(static_cast<std::size_t>(h), 0);
  row_end.assign(static_cast<std::size_t>(h), 0);
  opaque = false;
  return true;
}

bool SoftImage::analyse_rows(int first_row, int last_row) {
  std::uint32_t all_alpha = 0xff000000u;
  for (int y = first_row; y < last_row; ++y) {
    const std::uint32_t* row = pixels.get() + static_cast<std::size_t>(y) * width;
    int first = 0, last = width;
    while (first < width && (row[first] >> 24) == 0) ++first;
    while (last > first && (row[last - 1] >> 24) == 0) --last;
    row_begin[y] = static_cast<std::uint16_t>(first);
    row_end[y] = static_cast<std::uint16_t>(last);
    for (int x = 0; x < width; ++x) all_alpha &= row[x];
  }
  return (all_alpha & 0xff000000u) == 0xff000000u;
}

bool store_surface_rows(SDL_Surface* surface, SoftImage& image, int top, bool& opaque) {
  opaque = false;
  if (!surface || surface->w != image.width || top < 0 || top + surface->h > image.height) {
    SDL_SetError("picture rows do not fit");
    return false;
  }
  std::uint32_t* out = image.pixels.get() + static_cast<std::size_t>(top) * image.width;
  const Uint32 format = surface->format->format;
  if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    // SVG rasters come as ABGR: swap red and blue here, far faster than SDL's generic converter.
    const bool swap = format == SDL_PIXELFORMAT_ABGR8888;
    for (int y = 0; y < surface->h; ++y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      std::uint32_t* dst = out + static_cast<std::size_t>(y) * image.width;
      if (!swap) {
        std::copy(src, src + image.width, dst);
        continue;
      }
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = src[x];
        dst[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
      }
    }
  } else if (SDL_ConvertPixels(surface->w, surface->h, format, surface->pixels, surface->pitch,
                               SDL_PIXELFORMAT_ARGB8888, out, image.width * 4) != 0) {
    return false;
  }
  opaque = image.analyse_rows(top, top + surface->h);
  return true;
}

bool soft_image_from_surface(SDL_Surface* surface, SoftImage& out) {
  if (!surface || !out.allocate(surface->w, surface->h)) return false;
  return store_surface_rows(surface, out, 0, out.opaque);
}

void soft_clear(const SoftTarget& target, SDL_Color c) {
  const std::uint32_t value = 0xff000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
  const int x0 = std::max(0, target.clip_x0), x1 = std::min(target.width, target.clip_x1);
  const int y0 = std::max(0, target.clip_y0), y1 = std::min(target.height, target.clip_y1);
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
    std::fill(row + x0, row + x1, value);
  }
}

void soft_draw_quad(const SoftTarget& target, const std::array<glm::vec2, 4>& corners,
                    const std::array<glm::vec2, 4>& uv, const SoftImage* image, SDL_Color colour) {
  if (colour.a == 0 || !target.pixels) return;
  if (image && (image->width <= 0 || image->height <= 0)) return;
  const double p0x = corners[0].x, p0y = corners[0].y;
  const double e1x = corners[1].x - p0x, e1y = corners[1].y - p0y;
  const double e2x = corners[3].x - p0x, e2y = corners[3].y - p0y;
  const double det = e1x * e2y - e1y * e2x;
  if (!(std::fabs(det) > 1e-9) || !std::isfinite(det)) return;

  // (s, t) in [0, 1)^2 spans the quad: s along corners[0] -> [1], t along [0] -> [3].
  const double dsdx = e2y / det, dtdx = -e1y / det;
  const double dsdy = -e2x / det, dtdy = e1x / det;
  const double inv_dsdx = dsdx != 0 ? 1 / dsdx : 0, inv_dtdx = dtdx != 0 ? 1 / dtdx : 0;
  const auto s_at = [&](double x, double y) { return ((x - p0x) * e2y - (y - p0y) * e2x) / det; };
  const auto t_at = [&](double x, double y) { return (e1x * (y - p0y) - e1y * (x - p0x)) / det; };

  double min_y = corners[0].y, max_y = corners[0].y;
  for (const glm::vec2& c : corners) {
    min_y = std::min<double>(min_y, c.y);
    max_y = std::max<double>(max_y, c.y);
  }
  const int y_begin = static_cast<int>(std::max(0.0, std::floor(min_y)));
  const int y_end = static_cast<int>(std::min<double>(target.height, std::ceil(max_y)));
  if (y_begin >= y_end) return;

  const Tint tint_values{colour.r, colour.g, colour.b, colour.a};
  const double s0 = s_at(0.5, y_begin + 0.5), t0 = t_at(0.5, y_begin + 0.5);
  // Spans are worked out as for the whole quad and only then cut to the clip rect, so every
  // pixel gets the same value whichever region it is drawn in.
  const int row_first = std::max(y_begin, target.clip_y0), row_last = std::min(y_end, target.clip_y1);
  const int clip_lo = std::max(0, target.clip_x0), clip_hi = std::min(target.width, target.clip_x1);
  if (row_first >= row_last || clip_lo >= clip_hi) return;

  if (!image) {
    const std::uint32_t rgb = (std::uint32_t(colour.r) << 16) | (std::uint32_t(colour.g) << 8) | colour.b;
    const std::uint32_t src = (std::uint32_t(colour.a) << 24) | rgb;
    for (int y = row_first; y < row_last; ++y) {
      const double sr = s0 + (y - y_begin) * dsdy, tr = t0 + (y - y_begin) * dtdy;
      int lo = 0, hi = target.width;
      limit_span(sr, dsdx, inv_dsdx, lo, hi);
      limit_span(tr, dtdx, inv_dtdx, lo, hi);
      lo = std::max(lo, clip_lo);
      hi = std::min(hi, clip_hi);
      if (lo >= hi) continue;
      std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
      if (colour.a == 255)
        std::fill(row + lo, row + hi, 0xff000000u | rgb);
      else
        for (int x = lo; x < hi; ++x) row[x] = blend(src, row[x]);
    }
    return;
  }

  // Texel position (16.16) as a function of (s, t).
  const double tw = image->width, th = image->height;
  const double du_s = (uv[1].x - uv[0].x) * tw, du_t = (uv[3].x - uv[0].x) * tw;
  const double dv_s = (uv[1].y - uv[0].y) * th, dv_t = (uv[3].y - uv[0].y) * th;
  const double u0 = uv[0].x * tw, v0 = uv[0].y * th;
  const std::int64_t dtx = to_fixed(dsdx * du_s + dtdx * du_t);
  const std::int64_t dty = to_fixed(dsdx * dv_s + dtdx * dv_t);

  const Op op = tint_values.identity() ? (image->opaque ? Op::copy : Op::blend) : Op::tint_blend;
  for (int y = row_first; y < row_last; ++y) {
    const double sr = s0 + (y - y_begin) * dsdy, tr = t0 + (y - y_begin) * dtdy;
    int lo = 0, hi = target.width;
    limit_span(sr, dsdx, inv_dsdx, lo, hi);
    limit_span(tr, dtdx, inv_dtdx, lo, hi);
    if (lo >= hi) continue;
    const double s = sr + lo * dsdx, t = tr + lo * dtdx;
    std::int64_t tx = to_fixed(u0 + s * du_s + t * du_t);
    std::int64_t ty = to_fixed(v0 + s * dv_s + t * dv_t);
    if (lo < clip_lo) {  // step the fixed-point texel position exactly as the full span would
      tx += static_cast<std::int64_t>(clip_lo - lo) * dtx;
      ty += static_cast<std::int64_t>(clip_lo - lo) * dty;
      lo = clip_lo;
    }
    hi = std::min(hi, clip_hi);
    if (lo >= hi) continue;
    std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch + lo;
    switch (op) {
      case Op::copy: textured_row<Op::copy>(row, hi - lo, *image, tx, ty, dtx, dty, tint_values); break;
      case Op::blend: textured_row<Op::blend>(row, hi - lo, *image, tx, ty, dtx, dty, tint_values); break;
      case Op::tint_blend: textured_row<Op::tint_blend>(row, hi - lo, *image, tx, ty, dtx, dty, tint_values); break;
    }
  }
}

}  // namespace engine::render_detail
