/*
 * Turns image files and run-time pixels into textures that the drawer can use. Loading checks a
 * file and gives its asset a slot, but the texture is made only when a draw asks for it, at a size
 * step chosen from the pixels it covers. Handles refer to slots by number and are checked against
 * the cache's generation, so forgetting everything cuts off older handles at once. Draws stamp
 * textures with the current epoch; the release pass frees what was not drawn in it, recycles slots
 * and starts the next epoch. Detaching frees textures but keeps the slots, so files can be drawn
 * again on another target.
 */
#include "engine/render/TextureCache.h"

// Sprites by path and the textures they are drawn with.
//
// Sections, in order:
//   Impl                slots, opening a file (PNG checked from its header, SVG native size),
//                       texture_for (rasterise an SVG at its drawn size, in quarter-octave steps)
//   TextureCache        load, load_external, dynamic sprites and their pixels, release_unused,
//                       attach/detach to a renderer or the own rasteriser
// Rules kept: a bad path logs once and gives an invalid sprite; handles outlive the cache safely.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/ContentPath.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Geometry.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/SvgSize.h"
#include "engine/render/TextureCacheImpl.h"

namespace engine {

using render_detail::Drawable;
using render_detail::SpriteAsset;
using render_detail::SpriteKind;

namespace {

// Compares in lower case, so "A.SVG" counts too. The lambda takes unsigned char because
// std::tolower is undefined for negative char values.
bool has_svg_extension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// An empty file reads successfully as an empty string; the SVG size check in open_file() then
// refuses it.
bool read_file(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The 1 makes IMG_Load_RW close `rw` whether or not decoding works. The caller owns the surface
// returned.
SDL_Surface* decode_bitmap(const std::filesystem::path& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  return IMG_Load_RW(rw, 1);
}

}  // namespace

// ---- Impl ---------------------------------------------------------------------------------

TextureCache::Impl::~Impl() { forget_all(); }

int TextureCache::Impl::texture_count() const {
  int n = 0;
  for (const Slot& s : slots) n += static_cast<int>(s.levels.size());
  return n;
}

void TextureCache::Impl::free_textures(Slot& slot) { slot.levels.clear(); }

// Pending surfaces are raw pointers, so they are freed by hand before the slots go. Raising the
// generation makes slot_of() refuse handles given out earlier: an asset of generation 1 finds
// nothing in generation 2, even when its slot number is in use again.
void TextureCache::Impl::forget_all() {
  ahead.cancel();
  for (Slot& s : slots) {
    free_textures(s);
    if (s.pending) SDL_FreeSurface(s.pending);
  }
  slots.clear();
  free_slots.clear();
  by_path.clear();
  external.clear();
  ++generation;
}

// Takes a freed slot before growing the vector, and resets it so that no `failed` flag or old
// asset carries over. Growing can move the slots, so a Slot reference taken before this call must
// not be used after it.
std::uint32_t TextureCache::Impl::new_slot() {
  if (!free_slots.empty()) {
    const std::uint32_t i = free_slots.back();
    free_slots.pop_back();
    slots[i] = Slot{};
    slots[i].in_use = true;
    return i;
  }
  slots.emplace_back();
  slots.back().in_use = true;
  return static_cast<std::uint32_t>(slots.size() - 1);
}

// The way from an asset to its slot; null when the asset belongs to another cache or an earlier
// generation, or when its slot is free. A slot number needs no counter of its own, as
// release_unused() frees a slot only once no handle to its asset is left.
TextureCache::Impl::Slot* TextureCache::Impl::slot_of(const SpriteAsset& asset) {
  if (asset.owner != this || asset.generation != generation || asset.slot >= slots.size()) return nullptr;
  Slot& s = slots[asset.slot];
  return s.in_use ? &s : nullptr;
}

// Returns an asset in every case; `ok` stays false until all checks have passed, and only then is
// a slot taken. Callers can therefore store a failed asset like a good one and avoid opening the
// file again.
std::shared_ptr<SpriteAsset> TextureCache::Impl::open_file(std::string path, const std::filesystem::path& file) {
  auto asset = std::make_shared<SpriteAsset>();
  asset->path = std::move(path);
  asset->file = file;
  asset->owner = this;
  asset->generation = generation;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log::errorf("Sprite file not found: {} (looked for {})", asset->path, file.string());
    return asset;
  }
  SDL_Surface* bitmap = nullptr;
  if (has_svg_extension(file)) {
    asset->kind = SpriteKind::svg;
    if (!read_file(file, asset->svg)) {
      log::errorf("Sprite file cannot be read: {}", asset->path);
      return asset;
    }
    const auto size = render_detail::svg_native_size(asset->svg);
    if (!size) {
      log::errorf("Sprite file is not a usable SVG (no <svg> element with a viewBox or width and height): {}",
                  asset->path);
      // The text is of no use to an asset that failed, so its memory is given back.
      asset->svg.clear();
      return asset;
    }
    std::string why;
    if (!render_detail::svg_size_allowed(*size, why)) {
      log::errorf("Sprite file is refused: {}: {}", asset->path, why);
      asset->svg.clear();
      return asset;
    }
    asset->native_size = *size;
  } else {
    // The declared size is checked before decoding, so a small file cannot claim gigabytes.
    std::string why;
    if (!render_detail::sprite_file_allowed(file, why)) {
      log::errorf("Sprite file is refused: {}: {}", asset->path, why);
      return asset;
    }
    bitmap = decode_bitmap(file);
    if (!bitmap) {
      log::errorf("Sprite file cannot be decoded: {}: {}", asset->path, IMG_GetError());
      return asset;
    }
    // The check before decoding went by the file; this one goes by the surface that really came
    // out.
    if (!render_detail::sprite_size_allowed(bitmap->w, bitmap->h, why)) {
      log::errorf("Sprite file is refused: {}: {}", asset->path, why);
      SDL_FreeSurface(bitmap);
      return asset;
    }
    asset->native_size = {static_cast<float>(bitmap->w), static_cast<float>(bitmap->h)};
  }
  asset->ok = true;
  asset->slot = new_slot();
  // The reference is taken after new_slot(), which may have moved the vector. From here the slot
  // owns the decoded surface, while an SVG leaves `pending` null and keeps its text in the asset.
  Slot& slot = slots[asset->slot];
  slot.asset = asset;
  slot.pending = bitmap;
  slot.pending_epoch = epoch;
  return asset;
}

// Bitmaps and dynamic sprites use level 0 at their native size whatever they cover, so they have
// one texture. An SVG takes the larger of the two axis ratios: 100x50 drawn over 150x60 gives
// max(1.5, 1.2) = 1.5, so neither axis falls short before the step is chosen.
TextureCache::Impl::RasterSize TextureCache::Impl::raster_size(const SpriteAsset& asset, glm::vec2 pixel_extent) const {
  RasterSize r{0, static_cast<int>(asset.native_size.x + 0.5f), static_cast<int>(asset.native_size.y + 0.5f)};
  if (asset.kind != SpriteKind::svg) return r;
  const float scale = std::max(pixel_extent.x / asset.native_size.x, pixel_extent.y / asset.native_size.y);
  r.level = render_detail::scale_level(scale);
  // Steps down until both sides fit. With a native size of 1000x100 and a limit of 4096, a scale
  // of 5 gives 5000x500 and goes on, while a scale of 4 gives 4000x400 and stops. The lowest level
  // ends the loop even if it does not fit, and max(1, ...) keeps a thin side from rounding to
  // zero.
  for (;; --r.level) {
    const float s = render_detail::level_scale(r.level);
    r.width = std::max(1, static_cast<int>(std::lround(asset.native_size.x * s)));
    r.height = std::max(1, static_cast<int>(std::lround(asset.native_size.y * s)));
    if ((r.width <= max_texture_size && r.height <= max_texture_size) || r.level <= render_detail::min_scale_level)
      break;
  }
  return r;
}

std::size_t TextureCache::Impl::prefetch(const std::shared_ptr<const SpriteAsset>& asset, glm::vec2 pixel_extent) {
  if (!asset || asset->kind == SpriteKind::dynamic) return 0;
  Slot* slot = slot_of(*asset);
  if (!slot || slot->failed || (!target.renderer && !target.own_raster)) return 0;
  const RasterSize size = raster_size(*asset, pixel_extent);
  for (Level& l : slot->levels) {
    if (l.level == size.level) {
      // Marks the finished level for the coming release_unkept(); no new memory is needed, hence
      // 0.
      l.kept = keep_stamp;
      return 0;
    }
  }
  if (asset->kind != SpriteKind::svg) return 0;  // a bitmap is decoded when loaded
  if (!ahead.add(asset, size.level, size.width, size.height, keep_stamp)) return 0;
  // Four bytes a pixel: 512x256 is reported as 524288.
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
}

void TextureCache::Impl::queue_ahead(const std::shared_ptr<const SpriteAsset>& asset, glm::vec2 pixel_extent) {
  if (!asset || asset->kind != SpriteKind::svg) return;
  Slot* slot = slot_of(*asset);
  if (!slot || slot->failed || (!target.renderer && !target.own_raster)) return;
  const RasterSize size = raster_size(*asset, pixel_extent);
  for (const Level& l : slot->levels)
    if (l.level == size.level) return;
  // Stamp 0 is no scene change's: the next one drops it. A job queued already keeps its stamp.
  if (ahead.has(asset.get(), size.level)) return;
  ahead.add(asset, size.level, size.width, size.height, 0);
}

// prefetch() marks levels with the current stamp, this call drops levels with another one, and
// raising the stamp leaves nothing marked for the next round. A level made by texture_for() starts
// with `kept` at 0, so having been drawn does not save it here; only prefetch() does.
void TextureCache::Impl::release_unkept() {
  ahead.cancel_except(keep_stamp);
  for (Slot& s : slots) {
    if (!s.in_use || s.asset == nullptr) continue;  // run-time pictures hold their only pixels
    std::erase_if(s.levels, [&](const Level& l) { return l.kept != keep_stamp; });
  }
  ++keep_stamp;
}

// Looks for a finished level first and makes one only when there is none. The pointer returned
// leads into the slot's `levels`, so it holds only until that vector changes: another size of the
// same sprite, a release or a detach ends it.
Drawable TextureCache::Impl::texture_for(const SpriteAsset& asset, glm::vec2 pixel_extent) {
  Slot* slot = slot_of(asset);
  if (!slot || slot->failed || (!target.renderer && !target.own_raster)) return {};

  const RasterSize size = raster_size(asset, pixel_extent);
  const int level = size.level, w = size.width, h = size.height;
  for (Level& l : slot->levels) {
    if (l.level == level) {
      // This stamp is what keeps the level through the next release_unused().
      l.used_epoch = epoch;
      return {&l.data};
    }
  }
  if (asset.kind == SpriteKind::dynamic) return {};  // nothing uploaded yet

  render_detail::TextureData data;
  bool made = false;
  if (asset.kind == SpriteKind::svg) {
    std::unique_ptr<render_detail::SoftImage> image;
    if (auto ready = ahead.take(&asset, level)) image = std::move(ready->image);
    // Not made ahead, or made ahead and failed: a failure is made again here, where its error is.
    if (!image) image = std::make_unique<render_detail::SoftImage>();
    // An image taken from the prefetch worker already has pixels and skips this step.
    if (image->pixels == nullptr && !render_detail::rasterise_svg(asset.svg, w, h, *image)) {
      log::errorf("Sprite cannot be rasterised at {}x{}: {}: {}", w, h, asset.path, IMG_GetError());
      slot->failed = true;
      return {};
    }
    made = render_detail::upload_image(target, std::move(image), data);
  } else {
    // The surface decoded at load serves the first upload. Later ones, after a detach or a
    // release, decode the file again. Clearing `pending` hands ownership to this function, so the
    // surface is freed once, below.
    SDL_Surface* surface = slot->pending ? slot->pending : decode_bitmap(asset.file);
    slot->pending = nullptr;
    if (!surface) {
      log::errorf("Sprite file cannot be decoded any more: {}: {}", asset.path, IMG_GetError());
      slot->failed = true;
      return {};
    }
    made = render_detail::upload_surface(target, surface, data);
    SDL_FreeSurface(surface);
  }
  if (!made) {
    log::errorf("Sprite texture cannot be made ({}x{}): {}: {}", w, h, asset.path, SDL_GetError());
    // Failing once stops further attempts for this slot, so a broken picture does not log an error
    // with every draw.
    slot->failed = true;
    return {};
  }
  // Counts bitmap uploads as well as SVG rasterisations.
  ++rasterisations;
  slot->levels.push_back({level, std::move(data), epoch});
  return {&slot->levels.back().data};
}

// ---- TextureCache ---------------------------------------------------------------------------

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}
TextureCache::~TextureCache() = default;

// Paths are relative to the root, so sprites loaded under the old one cannot stay cached under the
// same names. Handles from before the change draw nothing and have to be loaded again.
void TextureCache::set_content_root(const std::filesystem::path& root) {
  impl_->forget_all();
  impl_->root = root;
}

const std::filesystem::path& TextureCache::content_root() const { return impl_->root; }

// Sprites are shared by the path text as given. A rejected path is stored as well, with an asset
// that is not ok, so the next request finds it in the map and logs nothing.
Sprite TextureCache::load(std::string_view path) {
  Impl& m = *impl_;
  if (auto it = m.by_path.find(path); it != m.by_path.end()) return Sprite(it->second);
  std::shared_ptr<SpriteAsset> asset;
  if (const auto file = render_detail::resolve_content_path(m.root, path)) {
    asset = m.open_file(std::string(path), *file);
  } else {
    log::errorf("Sprite path rejected, it must be relative to the content folder and stay inside it: \"{}\"", path);
    asset = std::make_shared<SpriteAsset>();
    asset->path = std::string(path);
    asset->owner = &m;
    asset->generation = m.generation;
  }
  m.by_path.emplace(std::string(path), asset);
  return Sprite(asset);
}

// Skips the content folder check, so the file may lie anywhere. The key is the path as written:
// two spellings of one file give two sprites.
Sprite TextureCache::load_external(const std::filesystem::path& file) {
  Impl& m = *impl_;
  const std::string key = file.string();
  if (auto it = m.external.find(key); it != m.external.end()) return Sprite(it->second);
  auto asset = m.open_file(key, file);
  m.external.emplace(key, asset);
  return Sprite(asset);
}

// The name serves only for messages: dynamic sprites are in no map, and two calls with one name
// give two separate pictures. The slot holds just a weak pointer, so the sprite lives as long as
// its handles. It draws nothing until update_pixels() has run with a target attached.
Sprite TextureCache::create_dynamic(std::string_view name, int width, int height) {
  Impl& m = *impl_;
  auto asset = std::make_shared<SpriteAsset>();
  asset->path = std::string(name);
  asset->kind = SpriteKind::dynamic;
  asset->owner = &m;
  asset->generation = m.generation;
  if (width <= 0 || height <= 0 || width > m.max_texture_size || height > m.max_texture_size) {
    log::errorf("Dynamic sprite {} has an unusable size {}x{} (1 to {} pixels a side)", name, width, height,
                m.max_texture_size);
    return Sprite(asset);
  }
  asset->ok = true;
  asset->native_size = {static_cast<float>(width), static_cast<float>(height)};
  asset->slot = m.new_slot();
  m.slots[asset->slot].dynamic = asset;
  return Sprite(asset);
}

bool TextureCache::update_pixels(const Sprite& sprite, const std::uint8_t* rgba, int pitch) {
  Impl& m = *impl_;
  const SpriteAsset* asset = sprite.asset_.get();
  Impl::Slot* slot = asset && asset->kind == SpriteKind::dynamic ? m.slot_of(*asset) : nullptr;
  if (!slot || !rgba) {
    log::errorf("update_pixels: {} is not a live dynamic sprite or has no pixels", sprite.path());
    return false;
  }
  const int w = static_cast<int>(asset->native_size.x);
  const int h = static_cast<int>(asset->native_size.y);
  // A row takes four bytes a pixel, so a sprite 64 pixels wide needs a pitch of at least 256; a
  // longer one allows padding.
  if (pitch < w * 4) {
    log::errorf("update_pixels: row pitch {} is too short for {} pixels of {}", pitch, w, asset->path);
    return false;
  }
  // A cache without a renderer draws nothing (content checks, tests without drawing): the pixels
  // have nowhere to go, and that is not a fault.
  if (!m.target.renderer && !m.target.own_raster) return true;
  if (m.target.own_raster) {
    // Level 0 is what raster_size() gives for a dynamic sprite, so texture_for() finds the picture
    // here.
    if (slot->levels.empty()) slot->levels.push_back({0, {}, m.epoch});
    render_detail::TextureData& data = slot->levels.front().data;
    if (!data.soft) data.soft = std::make_unique<render_detail::SoftImage>();
    render_detail::SoftImage& img = *data.soft;
    if (img.width != w || img.height != h) img.allocate(w, h);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, SDL_PIXELFORMAT_ARGB8888, img.pixels.get(), w * 4);
    // Has to follow the conversion, as `opaque` is read from the image just below.
    img.analyse();
    data.width = w;
    data.height = h;
    data.opaque = img.opaque;
    return true;
  }
  // The texture is made at the first update and then reused, as a dynamic sprite never changes
  // size.
  if (slot->levels.empty()) {
    SDL_Texture* t = SDL_CreateTexture(m.target.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) {
      log::errorf("Dynamic sprite texture cannot be made: {}: {}", asset->path, SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, m.target.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    slot->levels.push_back({0, {}, m.epoch});
    render_detail::TextureData& data = slot->levels.front().data;
    data.texture = t;
    data.width = w;
    data.height = h;
  }
  if (SDL_UpdateTexture(slot->levels.front().data.texture, nullptr, rgba, pitch) != 0) {
    log::errorf("Dynamic sprite pixels cannot be uploaded: {}: {}", asset->path, SDL_GetError());
    return false;
  }
  return true;
}

// Ends an epoch. In epoch 7, levels stamped 7 stay and the others go; the counter then becomes 8,
// so a level must be drawn again before the next call to survive it. An SVG that changes size thus
// loses the steps it no longer uses.
void TextureCache::release_unused() {
  Impl& m = *impl_;
  m.ahead.cancel();  // pictures made ahead for a frame that did not draw them
  for (std::uint32_t i = 0; i < m.slots.size(); ++i) {
    Impl::Slot& s = m.slots[i];
    if (!s.in_use) continue;
    if (s.asset == nullptr && s.dynamic.expired()) {  // last handle of a dynamic sprite is gone
      m.free_textures(s);
      s.in_use = false;
      m.free_slots.push_back(i);
      continue;
    }
    if (s.asset == nullptr) continue;  // live dynamic sprites keep their only copy of the pixels
    auto& levels = s.levels;
    levels.erase(std::remove_if(levels.begin(), levels.end(), [&](const Impl::Level& l) { return l.used_epoch != m.epoch; }),
                 levels.end());
    // A bitmap loaded in this epoch gets until the next call to be drawn. After that its surface
    // is freed, and texture_for() decodes the file when it is needed.
    if (s.pending && s.pending_epoch != m.epoch) {
      SDL_FreeSurface(s.pending);
      s.pending = nullptr;
    }
  }
  // Sprites nobody holds any more and that hold no texture are forgotten (broken ones stay, so
  // their error is not logged again).
  for (auto* map : {&m.by_path, &m.external}) {
    for (auto it = map->begin(); it != map->end();) {
      const auto& asset = it->second;
      // `ok` is tested first because an asset that failed was never given a slot.
      Impl::Slot* slot = asset->ok ? m.slot_of(*asset) : nullptr;
      // A count of 2 means that only the map and the slot hold the asset. Any handle raises it and
      // keeps the sprite loaded, even with no texture left.
      if (slot && asset.use_count() == 2 && slot->levels.empty() && !slot->pending) {  // map + slot
        slot->asset.reset();
        slot->in_use = false;
        // `asset` refers to the map's own entry, so the slot number has to be read before the
        // erase below destroys it.
        m.free_slots.push_back(asset->slot);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  }
  ++m.epoch;
}

TextureCache::Stats TextureCache::stats() const { return {impl_->texture_count(), impl_->rasterisations}; }

// Starts by dropping the textures of the previous target, as they belong to its renderer.
void TextureCache::attach(SDL_Renderer* renderer, bool own_raster) {
  detach();
  impl_->target = {renderer, own_raster, false};
  impl_->max_texture_size = 4096;
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    impl_->target.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The limit is the smallest of 4096 and the renderer's two maxima: 2048x8192 gives 2048,
    // 8192x8192 stays at 4096. A maximum of 0 or less is ignored.
    int cap = 4096;
    if (info.max_texture_width > 0) cap = std::min(cap, info.max_texture_width);
    if (info.max_texture_height > 0) cap = std::min(cap, info.max_texture_height);
    impl_->max_texture_size = cap;
  }
}

// Slots, assets and the generation stay, so handles remain valid and files are drawn again after
// the next attach(). Dynamic sprites lose their pixels here and need a new update_pixels(). Call
// it while the renderer still exists, since the textures are its own.
void TextureCache::detach() {
  impl_->ahead.cancel();
  for (Impl::Slot& s : impl_->slots) impl_->free_textures(s);
  impl_->target = {};
}

}  // namespace engine
