/*
 * Reads sprite, colour and padding fields from JSON and reports bad input through a false return
 * and a message in err. The readers write their output value only after the checks pass, so a
 * failed read leaves the old value in place. quoted_list() joins names into readable text.
 */
#include "engine/ui/Fields.h"

#include <cmath>

#include "engine/core/JsonReader.h"
#include "engine/render/ImageHeader.h"
#include "engine/ui/Graphics.h"

namespace engine {
namespace ui_detail {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool read_sprite(const Json& j, Sprite& v, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    // JSON null is valid input and clears the sprite to an empty one.
    v = Sprite{};
    return true;
  }
  if (!j.is_string()) {
    err = "expected a content-relative sprite path such as \"art/room/door.svg\"";
    return false;
  }
  const std::string path = j.get<std::string>();
  if (!ctx.check_asset(path, err)) return false;
  // The file is checked before loading, so a refused one is not passed to load() below.
  if (std::string why; !render_detail::sprite_file_allowed(ctx.content_root() / path, why)) {
    err = "sprite \"" + path + "\" is refused: " + why;
    return false;
  }
  Sprite s = ui::textures().load(path);
  if (!s.valid()) {
    err = "sprite \"" + path + "\" cannot be used (not a readable SVG or PNG)";
    return false;
  }
  v = std::move(s);
  return true;
}

bool read_color(const Json& j, Color& v, std::string& err) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      bool ok = true;
      // i steps over pairs of digits and ch[i / 2] is the channel. "#ff8000" gives 255 / 255 = 1,
      // 128 / 255 = about 0.5 and 0, and alpha keeps its default of 1.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hex_digit(s[i + 1]), lo = i + 2 < s.size() ? hex_digit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        v = {ch[0], ch[1], ch[2], ch[3]};
        return true;
      }
    }
    err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"";
    return false;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    err = "expected a colour [r, g, b], [r, g, b, a] (each 0..1) or \"#rrggbb\"";
    return false;
  }
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    // is_number() guards the reads after it. Values outside 0 to 1 are refused rather than
    // clamped, so 255 is an error here.
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) || j[i].get<double>() < 0 || j[i].get<double>() > 1) {
      err = "colour channel " + std::to_string(i) + " must be a number from 0 to 1, got " + json_excerpt(j[i]);
      return false;
    }
    ch[i] = j[i].get<float>();
  }
  v = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

std::string quoted_list(const std::string_view* names, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    // The last separator differs: three names read "a", "b" or "c", a single name gets no
    // separator, and an empty list gives an empty string.
    if (i) out.append(i + 1 == n ? " or " : ", ");
    out.push_back('"');
    out.append(names[i]);
    out.push_back('"');
  }
  return out;
}

}  // namespace ui_detail

bool FieldTraits<Padding>::read(const Json& j, Padding& v, LoadContext&, std::string& err) {
  const auto ok = [](const Json& x) { return x.is_number() && std::isfinite(x.get<double>()) && x.get<double>() >= 0; };
  if (ok(j)) {
    // One number fills all four sides, so 8 means the same as [8, 8, 8, 8].
    const float p = j.get<float>();
    v = {p, p, p, p};
    return true;
  }
  if (j.is_array() && j.size() == 4 && ok(j[0]) && ok(j[1]) && ok(j[2]) && ok(j[3])) {
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
  }
  err = "expected a padding of at least 0: a number or [left, right, top, bottom]";
  return false;
}

}  // namespace engine
