/*
 * Turns window sizes, matrices and picture rects into the numbers drawing needs, keeping no state
 * between calls. The two point conversions both start from compute_letterbox, so a position maps
 * back through the same bars and scale it came through. make_quad places a picture rect with
 * box_corners and measures it with axis_scale; clip_quad can then cut the corners and texture
 * coordinates to a box. scale_level and level_scale translate between a scale factor and a stepped
 * raster size.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::render_detail {

// The tighter axis decides the scale and the other one gets the bars. A 1000x1000 window with a
// 1920x1080 frame gives h = floor(562.5) = 562 and a top bar of floor(438 / 2) = 219. A zero or
// negative side returns an empty rect, which the point conversions test for before dividing by the
// scale.
WindowRect compute_letterbox(glm::vec2 window, glm::vec2 logical) {
  if (window.x <= 0 || window.y <= 0 || logical.x <= 0 || logical.y <= 0) return {};
  const float want = logical.x / logical.y;
  const float real = window.x / window.y;
  // Nearly equal ratios fill the window exactly, so rounding cannot leave a one-pixel bar.
  if (std::fabs(want - real) < 0.0001f) return {0, 0, window.x, window.y};
  if (want > real) {  // window is narrower: bars above and below
    const float h = std::floor(logical.y * (window.x / logical.x));
    return {0, std::floor((window.y - h) / 2), window.x, h};
  }
  const float w = std::floor(logical.x * (window.y / logical.y));
  return {std::floor((window.x - w) / 2), 0, w, window.y};
}

glm::vec2 window_to_frame(glm::vec2 point, glm::vec2 units, glm::vec2 pixels) {
  const WindowRect lb = compute_letterbox(pixels, glm::vec2(logical_width, logical_height));
  if (lb.w <= 0 || units.x <= 0 || units.y <= 0) return {0, 0};
  // With 960x540 units on 1920x1080 pixels, the point (100, 50) becomes pixel (200, 100) and then
  // logical (200, 980).
  const glm::vec2 px = point * (pixels / units);
  const float scale = lb.w / logical_width;
  return {(px.x - lb.x) / scale, logical_height - (px.y - lb.y) / scale};
}

glm::vec2 frame_to_window(glm::vec2 logical, glm::vec2 units, glm::vec2 pixels) {
  const WindowRect lb = compute_letterbox(pixels, glm::vec2(logical_width, logical_height));
  if (lb.w <= 0 || pixels.x <= 0 || pixels.y <= 0) return {0, 0};
  const float scale = lb.w / logical_width;
  const glm::vec2 px(lb.x + logical.x * scale, lb.y + (logical_height - logical.y) * scale);
  return px * (units / pixels);
}

std::array<glm::vec2, 4> box_corners(const glm::mat3& m, glm::vec2 lo, glm::vec2 hi) {
  const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  std::array<glm::vec2, 4> out{};
  // Each corner goes through the matrix by itself because a rotated box is no longer axis-aligned.
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = m * glm::vec3(local[i], 1.0f);
    out[i] = {p.x, static_cast<float>(logical_height) - p.y};
  }
  return out;
}

glm::vec2 axis_scale(const glm::mat3& m) {
  return {glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))};
}

bool make_quad(const QuadSpec& spec, Quad& out) {
  const float fill = std::min(spec.fill_amount, 1.0f);
  // Written as negated comparisons so that a NaN fill is refused too. A negative size passes and
  // mirrors the picture.
  if (!(fill > 0.0f) || !(spec.size.x != 0.0f) || !(spec.size.y != 0.0f)) return false;
  glm::vec2 lo = -spec.pivot * spec.size;
  glm::vec2 size = spec.size;
  if (spec.preserve_aspect && spec.native_size.x > 0 && spec.native_size.y > 0) {
    const float aspect = spec.native_size.x / spec.native_size.y;
    // Only the side that is too long shrinks, and copysign keeps its mirroring. A square picture
    // in a 200x100 rect becomes 100x100, and lo moves right by 50 to keep it centred.
    const glm::vec2 fitted = std::fabs(size.x / size.y) > aspect
                                 ? glm::vec2(std::copysign(std::fabs(size.y) * aspect, size.x), size.y)
                                 : glm::vec2(size.x, std::copysign(std::fabs(size.x) / aspect, size.y));
    lo += (size - fitted) * 0.5f;
    size = fitted;
  }
  // Partial fill cuts the picture off instead of squeezing it: the right edge and the u coordinate
  // stop at the same fraction.
  const glm::vec2 hi(lo.x + size.x * fill, lo.y + size.y);
  out.corners = box_corners(spec.local_to_screen, lo, hi);
  out.uv = {glm::vec2(0, 1), glm::vec2(fill, 1), glm::vec2(fill, 0), glm::vec2(0, 0)};
  out.pixel_extent = axis_scale(spec.local_to_screen) * glm::abs(size);
  for (const glm::vec2& c : out.corners)
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
  return std::isfinite(out.pixel_extent.x) && std::isfinite(out.pixel_extent.y);
}

bool inside_box(const std::array<glm::vec2, 4>& corners, glm::vec2 lo, glm::vec2 hi) {
  for (const glm::vec2& c : corners)
    if (!(c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y)) return false;
  return true;
}

Polygon clip_quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uv, glm::vec2 lo,
                  glm::vec2 hi) {
  // The four passes swap a and b as source and target and end in a. Each pass adds at most one
  // corner to a convex shape, so 4 + 4 fits the 8 slots.
  Polygon a, b;
  for (int i = 0; i < 4; ++i) {
    a.pos[i] = corners[i];
    a.uv[i] = uv[i];
  }
  a.count = 4;
  // Sutherland-Hodgman against each edge; texture coordinates are affine, so they interpolate linearly.
  const auto clip = [](const Polygon& in, Polygon& out, int axis, float limit, bool keep_above) {
    out.count = 0;
    const auto keeps = [&](glm::vec2 p) { return keep_above ? p[axis] >= limit : p[axis] <= limit; };
    for (int i = 0; i < in.count; ++i) {
      const int j = (i + 1) % in.count;
      const glm::vec2 p = in.pos[i], q = in.pos[j];
      const bool p_in = keeps(p), q_in = keeps(q);
      if (p_in && out.count < 8) {
        out.pos[out.count] = p;
        out.uv[out.count++] = in.uv[i];
      }
      if (p_in != q_in && out.count < 8) {
        // p and q lie on different sides of the limit, so the divisor is not zero. From -10 to 30
        // with limit 0, t is 0.25.
        const float t = (limit - p[axis]) / (q[axis] - p[axis]);
        out.pos[out.count] = p + (q - p) * t;
        // Pins the new corner to the edge, since the interpolation may round to either side of it.
        out.pos[out.count][axis] = limit;
        out.uv[out.count++] = in.uv[i] + (in.uv[j] - in.uv[i]) * t;
      }
    }
  };
  clip(a, b, 0, lo.x, true);
  clip(b, a, 0, hi.x, false);
  clip(a, b, 1, lo.y, true);
  clip(b, a, 1, hi.y, false);
  return a;
}

int scale_level(float scale) {
  if (!(scale > 0.0f)) return min_scale_level;
  if (!std::isfinite(scale)) return max_scale_level;
  const float exact = std::log2(scale) * scale_steps_per_octave;
  // Scale 1.3 gives 1.51 steps and rounds up to level 2 (about 1.41), so the raster is not smaller
  // than needed. The 0.01 keeps 1.001 at level 0.
  const int level = static_cast<int>(std::ceil(exact - 0.01f));
  return std::clamp(level, min_scale_level, max_scale_level);
}

float level_scale(int level) { return std::exp2(static_cast<float>(level) / scale_steps_per_octave); }

}  // namespace engine::render_detail
