/*
 * Renders texts with SDL_ttf into textures and keeps each one for as long as it is asked for. A
 * request that misses the cache opens the font for its pixel size, draws the text to a surface and
 * uploads that to the target given at attach. Textures and fonts share one epoch counter: a
 * request stamps what it used, and the release pass drops whatever carries another stamp, then
 * moves the counter on.
 */
#include "engine/render/TextCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/render/FontPath.h"
#include "engine/render/TextureCacheImpl.h"

namespace engine::render_detail {

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  h ^= (static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
  h ^= (static_cast<std::size_t>(k.wrap) * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(k.align) + (h << 6) + (h >> 2);
  return h;
}

TextCache::~TextCache() { detach(); }

void TextCache::attach(const TextureTarget& target) {
  detach();
  target_ = target;
  attached_ = true;
  if (TTF_Init() != 0) {
    log::errorf("Text rendering unavailable: SDL_ttf cannot start: {}", TTF_GetError());
    font_failed_ = true;
    return;
  }
  ttf_ready_ = true;
  font_failed_ = false;
  font_path_.clear();  // found at the first text, once the content folder is known
}

// Fonts are closed before TTF_Quit, which may shut the library down. ttf_ready_ pairs TTF_Quit
// with a TTF_Init that succeeded, so a second call does nothing more.
void TextCache::detach() {
  entries_.clear();
  for (auto& [size, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();  // SDL_ttf counts its users
  ttf_ready_ = false;
  target_ = {};
  attached_ = false;
}

// One failed open blocks new sizes until the next attach(); sizes already open go on working.
TTF_Font* TextCache::font(int pixel_size) {
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) {
    it->second.used_epoch = epoch_;
    return it->second.font;
  }
  if (font_failed_ || !ttf_ready_) return nullptr;
  if (font_path_.empty()) font_path_ = default_font_path(Project::content_root());
  TTF_Font* f = TTF_OpenFont(font_path_.c_str(), pixel_size);
  if (!f) {
    log::errorf("Text font cannot be opened: {}: {}", font_path_.string(), TTF_GetError());
    font_failed_ = true;
    return nullptr;
  }
  fonts_.emplace(pixel_size, Font{f, epoch_});
  return f;
}

TextCache::Entry* TextCache::get(std::string_view text, int pixel_size, int wrap_width, HAlign align) {
  if (!attached_ || text.empty() || pixel_size <= 0) return nullptr;
  const KeyView view{text, pixel_size, wrap_width, align};
  if (auto it = entries_.find(view); it != entries_.end()) {
    it->second.used_epoch = epoch_;
    // A text that failed keeps its empty entry, so asking again gives null without another attempt
    // or log line.
    return it->second.data.empty() ? nullptr : &it->second;
  }
  TTF_Font* f = font(pixel_size);
  if (!f) return nullptr;
  auto [it, inserted] = entries_.emplace(Key{std::string(text), pixel_size, wrap_width, align}, Entry{});
  Entry& entry = it->second;
  entry.used_epoch = epoch_;
  // Alignment is a setting of the font, which texts of this size share, so it is set before each
  // render.
  TTF_SetFontWrappedAlign(f, align == HAlign::centre  ? TTF_WRAPPED_ALIGN_CENTER
                             : align == HAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT);
  // The key's own string is passed because a string_view need not end in a NUL.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, it->first.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrap_width, 0)));
  if (!surface) {
    log::errorf("Text cannot be rendered at {} px: \"{}\": {}", pixel_size, text.substr(0, 80), TTF_GetError());
    return nullptr;
  }
  // A side of 4096 passes and 4097 does not; the error set by hand gives the log line below its
  // reason.
  constexpr int max_side = 4096;
  const int w = surface->w, h = surface->h;
  bool made = false;
  if (w <= max_side && h <= max_side)
    made = upload_surface(target_, surface, entry.data);
  else
    SDL_SetError("larger than %d pixels a side", max_side);
  SDL_FreeSurface(surface);
  if (!made) {
    log::errorf("Text texture cannot be made ({}x{}): \"{}\": {}", w, h, text.substr(0, 80), SDL_GetError());
    entry.data.reset();
    return nullptr;
  }
  ++renders_;
  return &entry;
}

void TextCache::release_unused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.used_epoch != epoch_) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // A cache hit does not stamp the font, so a font can close while its finished textures stay in
  // use.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (it->second.used_epoch != epoch_) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
  ++epoch_;
}

int TextCache::texture_count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second.data.empty(); }));
}

}  // namespace engine::render_detail
