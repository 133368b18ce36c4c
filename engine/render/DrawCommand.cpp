/*
 * Finds what differs between two recorded frames and where it lies on screen. match_commands pairs
 * equal commands of the old and new lists, using hash to find candidates and same_drawing to
 * confirm them. DirtyRegion gathers pixel rects into a short list without overlaps. The quad
 * functions turn four corners into the pixels they may touch, or their distance from the frame.
 */
#include "engine/render/DrawCommand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine::render_detail {
namespace {

std::size_t mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

std::size_t float_bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool same_style(const TextStyle& a, const TextStyle& b) {
  return a.font_size == b.font_size && a.h_align == b.h_align && a.v_align == b.v_align && a.wrap == b.wrap;
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
  // An empty rect must not take part in the min and max: a default one united with {10, 10, 20,
  // 20} would give {0, 0, 20, 20}. DirtyRegion::add relies on this when it starts from an empty
  // rect.
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool DrawCommand::same_drawing(const DrawCommand& o) const {
  if (kind != o.kind || asset != o.asset || local_to_screen != o.local_to_screen || size != o.size ||
      pivot != o.pivot || !(colour == o.colour))
    return false;
  switch (kind) {
    case Kind::sprite:
      // A sprite without an asset does not match either, so it counts as changed.
      return fill_amount == o.fill_amount && preserve_aspect == o.preserve_aspect && asset &&
             asset->kind != SpriteKind::dynamic;
    case Kind::rect: return true;
    case Kind::text: return text == o.text && same_style(style, o.style);
  }
  return false;
}

// Leaves out some compared fields, such as pivot and fill_amount. Commands differing only there
// share a hash, which costs an extra same_drawing call but no wrong match.
std::size_t DrawCommand::hash() const {
  std::size_t h = static_cast<std::size_t>(kind);
  h = mix(h, std::hash<const void*>{}(asset.get()));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) h = mix(h, float_bits(local_to_screen[c][r]));
  h = mix(h, float_bits(size.x));
  h = mix(h, float_bits(size.y));
  h = mix(h, float_bits(colour.a));
  if (kind == Kind::text) h = mix(h, std::hash<std::string>{}(text));
  return h;
}

// No pixel is counted twice, since add merges rects that overlap.
long long DirtyRegion::area() const {
  long long a = 0;
  for (const PixelRect& r : rects_) a += r.area();
  return a;
}

void DirtyRegion::add(const PixelRect& r) {
  if (r.empty()) return;
  PixelRect grown = r;
  // Overlapping rects merge (repeatedly: a merged rect may now reach others).
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i)
      if (rects_[i].intersects(grown)) {
        // The scan restarts after each merge, because erase shifts the indices and the grown rect
        // may reach ones already passed. Each merge removes a rect, so this ends. With [0, 10) and
        // [20, 30) stored on the same rows, adding [5, 25) leaves a single [0, 30).
        grown = grown.united(rects_[i]);
        rects_.erase(rects_.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
  }
  rects_.push_back(grown);
  if (rects_.size() > max_rects) {
    PixelRect all;
    for (const PixelRect& x : rects_) all = all.united(x);
    rects_.assign(1, all);
  }
}

void match_commands(const std::vector<DrawCommand>& before, std::size_t nb, const std::vector<DrawCommand>& now,
                    std::size_t nn, std::vector<int>& match) {
  match.assign(nn, -1);
  // Common head and tail first: most frames differ in a few commands in the middle.
  std::size_t head = 0;
  while (head < nb && head < nn && now[head].same_drawing(before[head])) {
    match[head] = static_cast<int>(head);
    ++head;
  }
  std::size_t tail = 0;
  // Subtracting head keeps a command from being matched from both ends: with A before and A A now,
  // head takes the only old A and the second new one stays at -1.
  while (tail < nb - head && tail < nn - head && now[nn - 1 - tail].same_drawing(before[nb - 1 - tail])) {
    match[nn - 1 - tail] = static_cast<int>(nb - 1 - tail);
    ++tail;
  }
  if (head + tail >= nn || head + tail >= nb) return;
  // The middle: greedily, each command takes the first equal one after the last match.
  std::unordered_map<std::size_t, std::vector<int>> by_hash;
  // Indices are added in ascending order, which upper_bound below needs.
  for (std::size_t i = head; i < nb - tail; ++i) by_hash[before[i].hash()].push_back(static_cast<int>(i));
  int last = static_cast<int>(head) - 1;
  for (std::size_t i = head; i < nn - tail; ++i) {
    const auto it = by_hash.find(now[i].hash());
    if (it == by_hash.end()) continue;
    const auto& candidates = it->second;
    // Searching past last keeps matches from crossing. For A B C D before and A C B D now, C takes
    // index 2, then B finds nothing beyond 2, giving 0, 2, -1, 3.
    for (auto c = std::upper_bound(candidates.begin(), candidates.end(), last); c != candidates.end(); ++c)
      if (now[i].same_drawing(before[static_cast<std::size_t>(*c)])) {
        match[i] = *c;
        last = *c;
        break;
      }
  }
}

namespace {

// The corners' extent; false when a corner is not finite.
bool quad_extent(const std::array<glm::vec2, 4>& corners, float& x0, float& y0, float& x1, float& y1) {
  x0 = x1 = corners[0].x;
  y0 = y1 = corners[0].y;
  for (const glm::vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
}

}  // namespace

PixelRect quad_bounds(const std::array<glm::vec2, 4>& corners, int width, int height) {
  float x0, y0, x1, y1;
  if (!quad_extent(corners, x0, y0, x1, y1)) return {};
  // Clamps while still a double, since converting an out-of-range value to int is undefined. A
  // quad wholly left of the frame gets 0 for both x edges, which makes an empty rect.
  const auto clampi = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); };
  // A pixel is drawn when its centre lies inside, so floor/ceil of the extent holds every one.
  return {clampi(std::floor(x0), width), clampi(std::floor(y0), height), clampi(std::ceil(x1), width),
          clampi(std::ceil(y1), height)};
}

bool quad_outside(const std::array<glm::vec2, 4>& corners, int width, int height) {
  // All four corners must lie beyond the same edge, as a large quad with corners past different
  // edges may still cover the frame. A NaN corner fails each test, so such a quad is not reported
  // as outside.
  bool left = true, right = true, above = true, below = true;
  for (const glm::vec2& c : corners) {
    left = left && c.x <= -1.0f;
    right = right && c.x >= static_cast<float>(width) + 1.0f;
    above = above && c.y <= -1.0f;
    below = below && c.y >= static_cast<float>(height) + 1.0f;
  }
  return left || right || above || below;
}

float frame_gap(const std::array<glm::vec2, 4>& corners, int width, int height) {
  float x0, y0, x1, y1;
  if (!quad_extent(corners, x0, y0, x1, y1)) return std::numeric_limits<float>::infinity();
  // At most one of the two distances is positive; both are negative when the ranges overlap,
  // leaving 0. Gaps of 30 across and 40 down give 50.
  const float dx = std::max({0.0f, -x1, x0 - static_cast<float>(width)});
  const float dy = std::max({0.0f, -y1, y0 - static_cast<float>(height)});
  return std::hypot(dx, dy);
}

}  // namespace engine::render_detail
