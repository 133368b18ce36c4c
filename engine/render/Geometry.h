#pragma once
// Pure geometry of drawing: letterboxing, rect corners through a matrix, size quantisation.
// Kept free of SDL so it can be tested and reasoned about on its own.

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Renderer.h"

namespace engine::render_detail {

// Where a logical frame of `logical` size sits in a window of `window` size (same as SDL's
// logical-size letterboxing: scaled to fit, centred, bars on the two free sides).
WindowRect compute_letterbox(glm::vec2 window, glm::vec2 logical);

// A window position (window units, y down) to a logical pixel (y up), for a window of `units`
// drawn with `pixels` (larger on high-DPI displays): the frame is letterboxed in pixels.
glm::vec2 window_to_frame(glm::vec2 point, glm::vec2 units, glm::vec2 pixels);
// The inverse of window_to_frame.
glm::vec2 frame_to_window(glm::vec2 logical, glm::vec2 units, glm::vec2 pixels);

// A textured rect ready to draw: corners in logical pixels with y DOWN (SDL's convention),
// in the order local bottom-left, bottom-right, top-right, top-left; texture coordinates with
// v = 0 at the picture's top.
struct Quad {
  std::array<glm::vec2, 4> corners{};
  std::array<glm::vec2, 4> uv{};
  // Drawn extent of the whole (unfilled) picture in screen pixels, for choosing a raster size.
  glm::vec2 pixel_extent{0, 0};
};

struct QuadSpec {
  glm::mat3 local_to_screen{1.0f};
  glm::vec2 size{0, 0};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 native_size{0, 0};  // used by preserve_aspect
  float fill_amount = 1.0f;
  bool preserve_aspect = false;
};

// False when nothing would show (empty or zero fill, non-finite values).
bool make_quad(const QuadSpec& spec, Quad& out);

// Corners of the local box [x0, x1] x [y0, y1] (y up) through the matrix, flipped to y down.
std::array<glm::vec2, 4> box_corners(const glm::mat3& local_to_screen, glm::vec2 min, glm::vec2 max);

// A convex polygon with texture coordinates, at most a quad clipped by four edges.
struct Polygon {
  std::array<glm::vec2, 8> pos{};
  std::array<glm::vec2, 8> uv{};
  int count = 0;
};

// The quad (corners and uv as in Quad) clipped to the box [lo, hi]; count < 3 when nothing is left.
Polygon clip_quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uv, glm::vec2 lo,
                  glm::vec2 hi);
bool inside_box(const std::array<glm::vec2, 4>& corners, glm::vec2 lo, glm::vec2 hi);

// Raster sizes step by a quarter octave so small scale changes reuse one texture.
inline constexpr int scale_steps_per_octave = 4;
inline constexpr int min_scale_level = -32;  // 1/256 of native size
inline constexpr int max_scale_level = 16;   // 16 times native size
// The smallest level whose scale is at least `scale` (within a hair, so 1.0 stays 1.0).
int scale_level(float scale);
float level_scale(int level);

// Length of the matrix's local x and y axes on screen (scale factors, always >= 0).
glm::vec2 axis_scale(const glm::mat3& m);

}  // namespace engine::render_detail
