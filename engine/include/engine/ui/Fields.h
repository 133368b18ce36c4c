#pragma once
// Scene values of the drawing types: sprites, colours, named choices (enums) and padding.
//
//   "sprite": "art/saloon/door1_open.svg"    content-relative; checked when the scene loads
//   "color": [1, 0.5, 0] or [1, 0.5, 0, 0.8] or "#ff8000" or "#ff8000cc"
//   "alignment": "middle_center"             one of the names of the enum's EnumNames table
//   "padding": 10 or [left, right, top, bottom]

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FieldTraits.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace ui_detail {
bool read_sprite(const Json& j, Sprite& v, LoadContext& ctx, std::string& err);
bool read_color(const Json& j, Color& v, std::string& err);
}  // namespace ui_detail

template <>
struct FieldTraits<Sprite> {
  static std::string kind() { return "sprite"; }
  static bool read(const Json& j, Sprite& v, LoadContext& ctx, std::string& err) {
    return ui_detail::read_sprite(j, v, ctx, err);
  }
  static void copy(const Sprite& a, Sprite& b, const CopyContext&) { b = a; }
};

template <>
struct FieldTraits<Color> {
  static std::string kind() { return "colour"; }
  static bool read(const Json& j, Color& v, LoadContext&, std::string& err) { return ui_detail::read_color(j, v, err); }
  static void copy(const Color& a, Color& b, const CopyContext&) { b = a; }
  static Json write(const Color& v) {
    return Json::array({detail::float_value(v.r), detail::float_value(v.g), detail::float_value(v.b), detail::float_value(v.a)});
  }
};

// Names of an enum's values in scene data: specialise with
//   static constexpr std::array<std::pair<E, std::string_view>, N> values{...};
template <class E>
struct EnumNames;

namespace ui_detail {
template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::values)>> : std::true_type {};
std::string quoted_list(const std::string_view* names, std::size_t n);
}  // namespace ui_detail

// The name of `value` ("?" when it has none).
template <class E>
std::string_view enum_name(E value) {
  for (const auto& [v, n] : EnumNames<E>::values)
    if (v == value) return n;
  return "?";
}

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E> && ui_detail::HasEnumNames<E>::value>> {
  static std::string kind() { return "choice"; }
  static bool read(const Json& j, E& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
      const std::string text = j.get<std::string>();
      for (const auto& [value, name] : EnumNames<E>::values)
        if (name == text) {
          v = value;
          return true;
        }
    }
    std::array<std::string_view, EnumNames<E>::values.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = EnumNames<E>::values[i].second;
    err = "expected one of " + ui_detail::quoted_list(names.data(), names.size());
    return false;
  }
  static void copy(const E& a, E& b, const CopyContext&) { b = a; }
  static Json write(const E& v) { return std::string(enum_name(v)); }
};

// Space inside a rect, in canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Padding&, const Padding&) = default;
};

template <>
struct FieldTraits<Padding> {
  static std::string kind() { return "padding"; }
  static bool read(const Json& j, Padding& v, LoadContext&, std::string& err);
  static void copy(const Padding& a, Padding& b, const CopyContext&) { b = a; }
};

}  // namespace engine
