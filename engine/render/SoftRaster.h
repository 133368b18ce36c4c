#pragma once
// The engine's own software rasteriser, used instead of SDL's when drawing without a GPU:
// SDL 2.26's software triangles cost ~20 ns a pixel and mis-orient quarter turns, while frames
// here must fit in a few milliseconds. Draws affine-mapped textured or plain quads, nearest
// sampling, straight alpha, into an XRGB8888 frame.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace engine::render_detail {

// A picture in memory: ARGB8888 with straight alpha, rows top first.
struct SoftImage {
  std::unique_ptr<std::uint32_t[]> pixels;  // width * height, not zeroed when allocated
  int width = 0;
  int height = 0;
  bool opaque = false;  // every alpha is 255
  // Per row, the first and one-past-last texel that is not fully transparent.
  std::vector<std::uint16_t> row_begin, row_end;

  // Sizes the picture (contents undefined until written); false for sides outside 1..65535.
  bool allocate(int w, int h);
  // Recomputes the row spans of rows [first, last); returns whether they are all opaque.
  bool analyse_rows(int first, int last);
  // Recomputes `opaque` and every row span after the pixels change.
  void analyse() { opaque = analyse_rows(0, height); }
};

// Copies `surface` into rows [top, top + surface->h) of an allocated image of the same width,
// converted to ARGB8888, and analyses those rows; returns false when it cannot (SDL error set)
// and sets `opaque` to whether the rows are all opaque.
bool store_surface_rows(SDL_Surface* surface, SoftImage& image, int top, bool& opaque);

// Copies any surface into a new SoftImage; false (SDL error set) when it cannot be converted.
bool soft_image_from_surface(SDL_Surface* surface, SoftImage& out);

// Where frames are drawn: XRGB8888, `pitch` in pixels. Drawing changes only pixels inside the
// clip rect [clip_x0, clip_x1) x [clip_y0, clip_y1), and changes each of them exactly as an
// unclipped draw would (so a frame can be redrawn region by region).
struct SoftTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int clip_x0 = 0, clip_y0 = 0;
  int clip_x1 = 1 << 30, clip_y1 = 1 << 30;
};

// Fills the clip rect (the whole target by default) with an opaque colour.
void soft_clear(const SoftTarget& target, SDL_Color colour);

// Draws the parallelogram through corners[0], [1] and [3] (screen pixels, y down; corners[2]
// completes it), texture coordinates uv likewise, tinted by `colour`; `image` null fills it plainly.
// Pixels whose centre lies inside are drawn.
void soft_draw_quad(const SoftTarget& target, const std::array<glm::vec2, 4>& corners,
                    const std::array<glm::vec2, 4>& uv, const SoftImage* image, SDL_Color colour);

}  // namespace engine::render_detail
