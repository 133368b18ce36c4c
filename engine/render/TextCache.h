#pragma once
// Rendered texts, white on transparent (the drawer tints them), one texture per
// (text, pixel size, wrap width, alignment); fonts opened per pixel size.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/Text.h"
#include "engine/render/TextureCacheImpl.h"

namespace engine::render_detail {

class TextCache {
 public:
  struct Entry {
    TextureData data;  // empty when the text could not be rendered (logged once)
    std::uint64_t used_epoch = 0;
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  void attach(const TextureTarget& target);
  // Frees every texture and font.
  void detach();

  // The texture of `text` at `pixel_size` (pixels per em), wrapped at `wrap_width` pixels
  // (0: only at "\n"), lines aligned by `align`; null when the font or text is unusable.
  Entry* get(std::string_view text, int pixel_size, int wrap_width, HAlign align);
  void release_unused();

  int texture_count() const;
  int renders() const { return renders_; }

 private:
  struct Key {
    std::string text;
    int size = 0;
    int wrap = 0;
    HAlign align = HAlign::left;
  };
  struct KeyView {
    std::string_view text;
    int size;
    int wrap;
    HAlign align;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.size, k.wrap, k.align}); }
  };
  struct KeyEq {
    using is_transparent = void;
    static KeyView view(const Key& k) { return {k.text, k.size, k.wrap, k.align}; }
    static const KeyView& view(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView& x = view(a);
      const KeyView& y = view(b);
      return x.size == y.size && x.wrap == y.wrap && x.align == y.align && x.text == y.text;
    }
  };
  struct Font {
    TTF_Font* font = nullptr;
    std::uint64_t used_epoch = 0;
  };

  TTF_Font* font(int pixel_size);

  TextureTarget target_;
  bool attached_ = false;
  bool ttf_ready_ = false;
  bool font_failed_ = false;  // logged once; texts draw nothing from then on
  std::filesystem::path font_path_;
  std::unordered_map<int, Font> fonts_;
  std::unordered_map<Key, Entry, KeyHash, KeyEq> entries_;
  std::uint64_t epoch_ = 1;
  int renders_ = 0;
};

}  // namespace engine::render_detail
