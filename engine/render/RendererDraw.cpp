// Draw calls: recorded here, rasterised when the frame is flushed (Renderer.cpp). Without a
// GPU the engine's own rasteriser draws every quad (SoftRaster.h).
// Otherwise upright pictures (scaled or mirrored, not rotated) are copies of a texture rect,
// which every SDL backend draws fastest, and the rest become triangles through
// SDL_RenderGeometry. Nothing here allocates once textures are cached.

#include <algorithm>
#include <cmath>

#include "engine/render/DrawCommand.h"
#include "engine/render/Geometry.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/TextureCacheImpl.h"

namespace engine {
namespace {

using namespace render_detail;

// Corner order throughout: bottom-left, bottom-right, top-right, top-left, with v = 0 at the top
// of the picture.
constexpr std::array<glm::vec2, 4> full_uv = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};

SDL_Color to_sdl(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

SDL_Vertex vertex(glm::vec2 p, glm::vec2 uv, SDL_Color c) { return {{p.x, p.y}, c, {uv.x, uv.y}}; }

// One NaN or infinite coordinate rejects the whole quad, before it can reach the bounds or a
// rasteriser.
bool finite(const std::array<glm::vec2, 4>& corners) {
  return std::all_of(corners.begin(), corners.end(), [](glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Exact comparison with zero: scaling and mirroring pass, while the slightest rotation or shear
// takes the triangle path.
bool is_upright(const glm::mat3& m) { return m[0][1] == 0 && m[1][0] == 0; }

// SDL's software renderer crashes on coordinates far outside its target, so quads reaching
// beyond this band around the frame are clipped first.
constexpr float guard = 2048.0f;
// For a 1920x1080 frame the band runs from (-2048, -2048) to (3968, 3128).
constexpr glm::vec2 guard_lo(-guard, -guard);
constexpr glm::vec2 guard_hi(logical_width + guard, logical_height + guard);

// A convex polygon as triangles: fanned from its centre in software (SDL 2.26's software
// renderer redraws two-triangle rects as copies and mis-orients quarter turns), else from a corner.
void submit_polygon(SDL_Renderer* sdl, SDL_Texture* texture, const render_detail::Polygon& poly, SDL_Color c,
                    bool software) {
  // Clipping can leave nothing of a quad that lies outside the band.
  if (poly.count < 3) return;
  // Four corners clipped by four sides give at most 8, plus the centre makes 9; a fan of 8
  // triangles needs 24 indices.
  SDL_Vertex v[9];
  int indices[24];
  int n_indices = 0;
  for (int i = 0; i < poly.count; ++i) v[i] = vertex(poly.pos[i], poly.uv[i], c);
  if (software) {
    glm::vec2 centre(0), centre_uv(0);
    for (int i = 0; i < poly.count; ++i) {
      centre += poly.pos[i];
      centre_uv += poly.uv[i];
    }
    // The centre takes the slot after the last corner, and its texture position is the same
    // average, so the picture is not shifted.
    v[poly.count] = vertex(centre / float(poly.count), centre_uv / float(poly.count), c);
    for (int i = 0; i < poly.count; ++i) {
      indices[n_indices++] = i;
      // The modulo closes the fan: a quad gives (0,1,4), (1,2,4), (2,3,4), (3,0,4).
      indices[n_indices++] = (i + 1) % poly.count;
      indices[n_indices++] = poly.count;
    }
    SDL_RenderGeometry(sdl, texture, v, poly.count + 1, indices, n_indices);
    return;
  }
  // A quad gives two triangles, (0,1,2) and (0,2,3).
  for (int i = 1; i + 1 < poly.count; ++i) {
    indices[n_indices++] = 0;
    indices[n_indices++] = i;
    indices[n_indices++] = i + 1;
  }
  SDL_RenderGeometry(sdl, texture, v, poly.count, indices, n_indices);
}

// A quad through SDL (`d` null: a plain fill): a rect copy when upright and near the frame,
// else (clipped) triangles.
void submit_quad(SDL_Renderer* sdl, bool software, TextureData* d, bool upright, const std::array<glm::vec2, 4>& corners,
                 const std::array<glm::vec2, 4>& uv, SDL_Color c) {
  const bool near_frame = render_detail::inside_box(corners, guard_lo, guard_hi);
  if (d) {
    // Opaque pictures at full alpha are copied, not blended.
    const SDL_BlendMode wanted = d->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // d->blend mirrors the mode set on the texture so that unchanged modes cost no call. Code that
    // sets the mode elsewhere has to update it too, or this test skips a needed change.
    if (d->blend != wanted) {
      SDL_SetTextureBlendMode(d->texture, wanted);
      d->blend = wanted;
    }
  } else {
    // Geometry without a texture is blended by the renderer's draw mode, as there is no texture
    // mode to go by.
    SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  if (d && upright && near_frame) {
    // The tint sticks to the texture, which other commands may share, so it is set before every
    // copy. The triangle path carries the colour in its vertices instead.
    SDL_SetTextureColorMod(d->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(d->texture, c.a);
    const float u0 = uv[0].x, u1 = uv[1].x;
    // Only u is cropped: u from 0 to 0.25 on a 200 pixel wide texture copies columns 0 to 49 at
    // full height. A sliver that rounds to nothing still takes one column.
    const SDL_Rect src{static_cast<int>(std::lround(u0 * d->width)), 0,
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * d->width))), d->height};
    // A mirrored quad has its corners swapped, but the target rect needs a positive size, so it is
    // sorted here and the mirroring is passed on as flip flags.
    const float x0 = std::min(corners[0].x, corners[1].x), x1 = std::max(corners[0].x, corners[1].x);
    const float y0 = std::min(corners[0].y, corners[3].y), y1 = std::max(corners[0].y, corners[3].y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    int flip = SDL_FLIP_NONE;
    if (corners[1].x < corners[0].x) flip |= SDL_FLIP_HORIZONTAL;
    // Corner 3 is the top-left one and screen y grows downwards, so finding it below corner 0
    // means upside down.
    if (corners[3].y > corners[0].y) flip |= SDL_FLIP_VERTICAL;
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(sdl, d->texture, &src, &dst);
    else
      SDL_RenderCopyExF(sdl, d->texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  render_detail::Polygon poly;
  if (near_frame) {
    for (int i = 0; i < 4; ++i) {
      poly.pos[i] = corners[i];
      poly.uv[i] = uv[i];
    }
    poly.count = 4;
  } else {
    // Clipping moves the texture positions along with the corners, so the visible part keeps its
    // place in the picture.
    poly = render_detail::clip_quad(corners, uv, guard_lo, guard_hi);
  }
  submit_polygon(sdl, d ? d->texture : nullptr, poly, c, software);
}

}  // namespace

// Recording: each call keeps what it was asked, overwriting a slot of an earlier frame so a
// steady frame allocates nothing.
namespace {
// The reference lasts only until the next call, since growing the list can move it. A reused slot
// keeps its old asset, text and bounds: callers must set or reset the asset, and the bounds mean
// nothing until they are prepared or matched.
render_detail::DrawCommand& next_command(Renderer::Impl& m, render_detail::DrawCommand::Kind kind) {
  auto& list = m.recorded;
  if (m.recorded_count == list.size()) list.emplace_back();
  render_detail::DrawCommand& c = list[m.recorded_count++];
  c.kind = kind;
  c.prepared = false;
  c.drawable = false;
  c.texture = nullptr;
  m.pending = true;
  return c;
}
}  // namespace

void Renderer::draw_sprite(const Sprite& sprite, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                           Color colour, float fill_amount, bool preserve_aspect) {
  Impl& m = *impl_;
  const render_detail::SpriteAsset* asset = sprite.asset_.get();
  // Draws that cannot show leave no command, so they neither cost a match nor dirty anything.
  // Alpha is tested as a byte, the precision it is drawn with.
  if (!m.ready || !asset || !asset->ok || to_byte(colour.a) == 0) return;
  render_detail::DrawCommand& c = next_command(m, render_detail::DrawCommand::Kind::sprite);
  // Copying the handle keeps the picture alive until the slot is overwritten or reset, even if the
  // caller lets go of the sprite before the flush.
  c.asset = sprite.asset_;
  c.local_to_screen = local_to_screen;
  c.size = size;
  c.pivot = pivot;
  c.colour = colour;
  c.fill_amount = fill_amount;
  c.preserve_aspect = preserve_aspect;
}

// Runs a throwaway command through the same prepare as a real draw, so the texture is made at
// exactly the size that draw will ask for. Returns the bytes it added, e.g. 256 * 128 * 4 =
// 131072, or 0 if no new rasterisation was needed.
std::size_t Renderer::warm(const Sprite& sprite, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                          float fill_amount, bool preserve_aspect) {
  Impl& m = *impl_;
  if (!m.ready || !sprite.asset_ || !sprite.asset_->ok) return 0;
  DrawCommand c;
  c.kind = DrawCommand::Kind::sprite;
  c.asset = sprite.asset_;
  c.local_to_screen = local_to_screen;
  c.size = size;
  c.pivot = pivot;
  c.fill_amount = fill_amount;
  c.preserve_aspect = preserve_aspect;
  const int before = m.textures.stats().rasterisations;
  prepare(m, c);
  if (!c.drawable || !c.texture || m.textures.stats().rasterisations == before) return 0;
  return static_cast<std::size_t>(c.texture->width) * static_cast<std::size_t>(c.texture->height) * 4;
}

std::size_t Renderer::prefetch(const Sprite& sprite, const glm::mat3& local_to_screen, glm::vec2 size,
                              glm::vec2 pivot, float fill_amount, bool preserve_aspect) {
  Impl& m = *impl_;
  if (!m.ready || !sprite.asset_ || !sprite.asset_->ok) return 0;
  QuadSpec spec{local_to_screen, size, pivot, sprite.asset_->native_size, fill_amount, preserve_aspect};
  Quad quad;
  if (!make_quad(spec, quad) || render_detail::quad_outside(quad.corners, logical_width, logical_height)) return 0;
  return CacheAccess::of(m.textures).prefetch(sprite.asset_, quad.pixel_extent);
}

bool Renderer::draws_on_demand() const { return impl_->options.draw_on_demand; }

void Renderer::draw_rect(const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot, Color colour) {
  Impl& m = *impl_;
  // Only a size of exactly zero is dropped; a negative one goes on and gives a mirrored box.
  if (!m.ready || size.x == 0 || size.y == 0 || to_byte(colour.a) == 0) return;
  render_detail::DrawCommand& c = next_command(m, render_detail::DrawCommand::Kind::rect);
  // The slot may have held a sprite, whose picture would otherwise stay alive through a command
  // that does not use it.
  c.asset.reset();
  c.local_to_screen = local_to_screen;
  c.size = size;
  c.pivot = pivot;
  c.colour = colour;
}

void Renderer::draw_text(std::string_view utf8, const glm::mat3& local_to_screen, glm::vec2 size, glm::vec2 pivot,
                         const TextStyle& style, Color colour) {
  Impl& m = *impl_;
  // Written as a negation so that a NaN font size is refused as well.
  if (!m.ready || utf8.empty() || !(style.font_size > 0) || to_byte(colour.a) == 0) return;
  render_detail::DrawCommand& c = next_command(m, render_detail::DrawCommand::Kind::text);
  c.asset.reset();
  // The text is copied, so the caller's buffer may go after the call; the slot's string reuses its
  // storage when large enough.
  c.text.assign(utf8);
  c.local_to_screen = local_to_screen;
  c.size = size;
  c.pivot = pivot;
  c.style = style;
  c.colour = colour;
}

namespace render_detail {

namespace {

bool prepare_sprite(Renderer::Impl& m, DrawCommand& c) {
  if (!c.asset) return false;  // a run-time picture let go of (see Renderer::release_unused)
  QuadSpec spec{c.local_to_screen, c.size, c.pivot, c.asset->native_size, c.fill_amount, c.preserve_aspect};
  Quad quad;
  if (!make_quad(spec, quad)) return false;
  // Off the frame it draws nothing: its picture is made on the first frame that shows it.
  if (quad_outside(quad.corners, logical_width, logical_height)) return false;
  const Drawable d = CacheAccess::of(m.textures).texture_for(*c.asset, quad.pixel_extent);
  if (!d) return false;
  c.corners = quad.corners;
  c.uv = quad.uv;
  c.texture = d.data;
  c.pixel_extent = quad.pixel_extent;
  c.upright = is_upright(c.local_to_screen);
  return true;
}

bool prepare_rect(DrawCommand& c) {
  // The pivot is a fraction of the size: pivot (0.5, 0.5) and size (100, 40) give a box from (-50,
  // -20) to (50, 20).
  const glm::vec2 lo = -c.pivot * c.size;
  c.corners = box_corners(c.local_to_screen, lo, lo + c.size);
  if (!finite(c.corners)) return false;
  c.uv = full_uv;
  c.texture = nullptr;
  // Has no effect on a plain fill, as submit_quad asks for it only together with a texture.
  c.upright = false;
  return true;
}

bool prepare_text(Renderer::Impl& m, DrawCommand& c) {
  // Render at the size the text shows at on screen, in the same quarter-octave steps as sprites.
  const glm::vec2 axis = axis_scale(c.local_to_screen);
  // The larger axis decides, so unevenly stretched text is shrunk along the other axis rather than
  // enlarged.
  const float shown = std::max(axis.x, axis.y);
  if (!std::isfinite(shown) || shown <= 0) return false;
  constexpr int max_pixel_size = 512;
  const TextStyle& style = c.style;
  const float wanted = style.font_size * level_scale(scale_level(shown));
  // Capped before rounding, so a huge scale cannot overflow the integer; beyond 512 pixels the
  // text is enlarged from that size.
  const int pixel_size = static_cast<int>(std::lround(std::min(wanted, static_cast<float>(max_pixel_size))));
  if (pixel_size < 1) return false;
  // Taken from the rounded pixel size, not from `wanted`, so converting the raster back to local
  // units is exact.
  const float pixels_per_unit = static_cast<float>(pixel_size) / style.font_size;
  const float width = std::fabs(c.size.x);
  // Font size 20 rastered at 30 pixels gives 1.5 pixels a unit, so a 300 unit box wraps at 450.
  // Zero stands for no wrapping, hence the minimum of 1 for very narrow boxes.
  const int wrap = style.wrap && width > 0 ? std::max(1, static_cast<int>(std::floor(width * pixels_per_unit))) : 0;

  TextCache::Entry* e = m.text.get(c.text, pixel_size, wrap, style.h_align);
  if (!e) return false;
  TextureData& data = e->data;
  const glm::vec2 text_size(data.width / pixels_per_unit, data.height / pixels_per_unit);
  const glm::vec2 lo = -c.pivot * c.size;
  const glm::vec2 hi = lo + c.size;
  glm::vec2 at;  // bottom-left of the text block, local units
  // Text wider than its box is not cut: centred, it sticks out equally on both sides. With a 200
  // unit box and 120 units of text it starts 40 in.
  switch (style.h_align) {
    case HAlign::left: at.x = lo.x; break;
    case HAlign::centre: at.x = lo.x + (c.size.x - text_size.x) * 0.5f; break;
    case HAlign::right: at.x = hi.x - text_size.x; break;
  }
  // Local y grows upwards, so the top edge is hi.y.
  switch (style.v_align) {
    case VAlign::top: at.y = hi.y - text_size.y; break;
    case VAlign::middle: at.y = lo.y + (c.size.y - text_size.y) * 0.5f; break;
    case VAlign::bottom: at.y = lo.y; break;
  }
  auto corners = box_corners(c.local_to_screen, at, at + text_size);
  const bool upright = is_upright(c.local_to_screen);
  // Snapping is only for unmirrored text within half a pixel of its raster size on both axes; on
  // anything else it would visibly change the size.
  if (upright && c.local_to_screen[0][0] > 0 && c.local_to_screen[1][1] > 0 &&
      std::fabs(axis.x * text_size.x - data.width) < 0.5f && std::fabs(axis.y * text_size.y - data.height) < 0.5f) {
    // Shown at its raster size: snap to whole pixels so glyphs are copied, not resampled.
    const glm::vec2 top_left(std::round(corners[3].x), std::round(corners[3].y));
    const glm::vec2 extent(static_cast<float>(data.width), static_cast<float>(data.height));
    // All four corners are rebuilt from the rounded one, so the quad is exactly as large as the
    // texture; rounding each alone could make it a pixel off.
    corners = {top_left + glm::vec2(0, extent.y), top_left + extent, top_left + glm::vec2(extent.x, 0), top_left};
  }
  if (!finite(corners)) return false;
  c.corners = corners;
  c.uv = full_uv;
  // Points into the text cache, so the command must be prepared again once the cache has released
  // entries; Renderer::release_unused resets the flags for that.
  c.texture = &data;
  c.upright = upright;
  return true;
}

}  // namespace

// A sprite wholly off the frame makes no picture (a panel waiting below the screen stays unmade),
// but one moving onto the frame would then make its picture on the main thread in the frame that
// first shows it: a long frame at the start of a slide. So a sprite off the frame whose gap to the
// frame shrank since the flush before, fast enough to close it within `approach_flushes` more at
// that pace, has its picture queued on the prefetch worker; the frame that shows it takes it from
// there (finished, or finished in that frame as any prefetched picture). One that stands still,
// moves away or along the frame is left unmade.
namespace {

constexpr float approach_flushes = 60;  // about a second of frames

QuadSpec spec_of(const DrawCommand& c) {
  return {c.local_to_screen, c.size, c.pivot, c.asset->native_size, c.fill_amount, c.preserve_aspect};
}

void prefetch_if_approaching(Renderer::Impl& m, const DrawCommand& now, const DrawCommand& before) {
  if (now.kind != DrawCommand::Kind::sprite || before.kind != DrawCommand::Kind::sprite || !now.asset ||
      now.asset != before.asset)
    return;
  Quad q, was;
  if (!make_quad(spec_of(now), q) || !quad_outside(q.corners, logical_width, logical_height)) return;
  if (!make_quad(spec_of(before), was)) return;
  const float gap = frame_gap(q.corners, logical_width, logical_height);
  const float closer = frame_gap(was.corners, logical_width, logical_height) - gap;
  if (!(closer > 0) || !(gap <= closer * approach_flushes)) return;
  CacheAccess::of(m.textures).queue_ahead(now.asset, q.pixel_extent);
}

}  // namespace

void prefetch_approaching(Renderer::Impl& m) {
  // An unmatched command is paired with the unmatched one at the same distance after the last
  // match before it: a frame that moves things keeps the order and number of its draws.
  std::size_t at_now = 0, at_before = 0;  // just past the last match, in each list
  for (std::size_t i = 0; i < m.recorded_count; ++i) {
    if (m.match[i] >= 0) {
      at_now = i + 1;
      at_before = static_cast<std::size_t>(m.match[i]) + 1;
      continue;
    }
    const DrawCommand& c = m.recorded[i];
    if (c.kind != DrawCommand::Kind::sprite || c.drawable) continue;
    const std::size_t j = at_before + (i - at_now);
    if (j < m.shown_count && !m.old_kept[j]) prefetch_if_approaching(m, c, m.shown[j]);
  }
}

// Resolves a recorded command to screen corners, texture and bounds. The flag is set before
// trying, so a command that cannot be drawn is not tried again on each call.
void prepare(Renderer::Impl& m, DrawCommand& c) {
  if (c.prepared) return;
  c.prepared = true;
  c.sdl_colour = to_sdl(c.colour);
  switch (c.kind) {
    case DrawCommand::Kind::sprite: c.drawable = prepare_sprite(m, c); break;
    case DrawCommand::Kind::rect: c.drawable = prepare_rect(c); break;
    case DrawCommand::Kind::text: c.drawable = prepare_text(m, c); break;
  }
  // Replaces whatever bounds the slot had from earlier use, even when the command cannot be drawn.
  // flush relies on them to find the dirty areas.
  c.bounds = c.drawable ? quad_bounds(c.corners, logical_width, logical_height) : PixelRect{};
}

// Expects a command that prepare has handled. A null `clip` lets the own rasteriser draw on the
// whole target; the SDL path does not look at it.
void draw_prepared(Renderer::Impl& m, const DrawCommand& c, const SoftTarget* clip) {
  if (!c.drawable) return;
  TextureData* texture = c.texture;
  if (c.kind == DrawCommand::Kind::sprite) {
    // Other sprites prepared since may have added levels to this picture's slot (moving them).
    const Drawable d = CacheAccess::of(m.textures).texture_for(*c.asset, c.pixel_extent);
    if (!d) return;
    texture = d.data;
  }
  if (m.own_raster) {
    // The own rasteriser reads the picture's soft pixels rather than an SDL texture; a null image
    // means a plain fill in the command's colour.
    const SoftImage* image = texture ? texture->soft.get() : nullptr;
    soft_draw_quad(clip ? *clip : m.soft_target(), c.corners, c.uv, image, c.sdl_colour);
    return;
  }
  submit_quad(m.sdl, m.software, texture, c.upright, c.corners, c.uv, c.sdl_colour);
}

}  // namespace render_detail

}  // namespace engine
