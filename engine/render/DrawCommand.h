#pragma once
// A frame is recorded as a list of draw commands and rasterised only when it is shown or
// captured. Comparing the list with the one on screen tells which pixels can have changed:
// an unchanged frame costs no drawing at all, a changed one redraws only its dirty regions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/Text.h"

namespace engine::render_detail {

struct TextureData;

// Pixels [x0, x1) x [y0, y1) of the logical frame, y down.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  PixelRect united(const PixelRect& o) const;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct DrawCommand {
  enum class Kind : std::uint8_t { sprite, rect, text };

  // What was asked for.
  Kind kind = Kind::rect;
  bool preserve_aspect = false;
  std::shared_ptr<const SpriteAsset> asset;
  glm::mat3 local_to_screen{1.0f};
  glm::vec2 size{0, 0};
  glm::vec2 pivot{0, 0};
  Color colour;
  float fill_amount = 1.0f;
  std::string text;
  TextStyle style;

  // Worked out when rasterised. `bounds` stays valid for as long as the command is on screen;
  // the quad and texture only for the flush that prepared them (textures may be released).
  PixelRect bounds;
  bool prepared = false;
  bool drawable = false;
  bool upright = false;
  std::array<glm::vec2, 4> corners{};
  std::array<glm::vec2, 4> uv{};
  TextureData* texture = nullptr;  // null: a plain fill (sprites look theirs up again to draw)
  glm::vec2 pixel_extent{0, 0};     // sprites: the picture's drawn size, for the cache
  SDL_Color sdl_colour{};

  // True when both draw exactly the same pixels. Pictures whose pixels change at run time
  // (dynamic sprites) never compare equal.
  bool same_drawing(const DrawCommand& o) const;
  std::size_t hash() const;
};

// Pixels that a changed command list can have changed: a few rects, merged when they overlap
// and collapsed into one when there are many.
class DirtyRegion {
 public:
  void add(const PixelRect& r);
  void add_all(const PixelRect& frame) { rects_.assign(1, frame); }
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }
  long long area() const;

 private:
  static constexpr std::size_t max_rects = 12;
  std::vector<PixelRect> rects_;
};

// Matches `now` against `before` in order (equal commands, never crossing): `match[i]` is the
// index in `before` of the command that now[i] repeats, or -1. Pixels covered only by matched
// commands on both sides are unchanged.
void match_commands(const std::vector<DrawCommand>& before, std::size_t before_count,
                    const std::vector<DrawCommand>& now, std::size_t now_count, std::vector<int>& match);

// The pixels the quad through `corners` (y down) can touch, inside the frame.
PixelRect quad_bounds(const std::array<glm::vec2, 4>& corners, int width, int height);
// True when that quad lies wholly outside the frame, a pixel clear of it or more: it draws
// nothing, so its picture need not be made (a panel waiting off screen to slide in).
bool quad_outside(const std::array<glm::vec2, 4>& corners, int width, int height);
// How far that quad's bounding box lies from the frame, in pixels (0 when they meet); infinite
// for non-finite corners.
float frame_gap(const std::array<glm::vec2, 4>& corners, int width, int height);

}  // namespace engine::render_detail
