/*
 * Finds the root start tag in the text of an SVG document and reads or rewrites its attributes,
 * without building an XML tree. find_svg_tag gives the offset just after the tag name,
 * for_each_attribute walks on from there, and the public functions turn the values into numbers or
 * splice in new ones. Failure is an empty optional: a missing root, an unclosed tag or a malformed
 * number ends the work with no partial result. The string views passed around point into the
 * caller's text, which must stay alive and unchanged meanwhile.
 */
#include "engine/render/SvgSize.h"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace engine::render_detail {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Position just after "<svg" of the root element, skipping comments and declarations.
std::optional<std::size_t> find_svg_tag(std::string_view s) {
  std::size_t pos = 0;
  while ((pos = s.find('<', pos)) != std::string_view::npos) {
    if (s.compare(pos, 4, "<!--") == 0) {
      const std::size_t end = s.find("-->", pos + 4);
      if (end == std::string_view::npos) return std::nullopt;
      pos = end + 3;
      continue;
    }
    if (s.compare(pos, 4, "<svg") == 0 && pos + 4 < s.size()) {
      const char next = s[pos + 4];
      // The name must end here, so a longer tag name that merely starts with "svg" is passed over
      // and the search goes on.
      if (is_space(next) || next == '>' || next == '/') return pos + 4;
    }
    ++pos;
  }
  return std::nullopt;
}

struct Attribute {
  std::string_view name, value;
  std::size_t begin = 0, end = 0;  // the whole `name="value"` text
};

// Calls `fn` for each attribute of the start tag whose name begins at `pos`; returns the position
// of the tag's closing '>' or '/>' (nothing when the tag is not closed).
template <class F>
std::optional<std::size_t> for_each_attribute(std::string_view s, std::size_t pos, F&& fn) {
  while (pos < s.size()) {
    while (pos < s.size() && is_space(s[pos])) ++pos;
    if (pos >= s.size()) return std::nullopt;
    if (s[pos] == '>' || s[pos] == '/') return pos;
    const std::size_t name_start = pos;
    while (pos < s.size() && s[pos] != '=' && !is_space(s[pos]) && s[pos] != '>') ++pos;
    const std::string_view name = s.substr(name_start, pos - name_start);
    while (pos < s.size() && is_space(s[pos])) ++pos;
    // pos already stands on the next name, the closing mark or the end of the text, so the outer
    // loop can go on from here.
    if (pos >= s.size() || s[pos] != '=') continue;  // attribute without a value
    ++pos;
    while (pos < s.size() && is_space(s[pos])) ++pos;
    if (pos >= s.size() || (s[pos] != '"' && s[pos] != '\'')) return std::nullopt;
    const char quote = s[pos++];
    const std::size_t end = s.find(quote, pos);
    if (end == std::string_view::npos) return std::nullopt;
    fn(Attribute{name, s.substr(pos, end - pos), name_start, end + 1});
    pos = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string_view> attribute(std::string_view s, std::size_t pos, std::string_view wanted) {
  std::optional<std::string_view> found;
  const auto closed = for_each_attribute(s, pos, [&](const Attribute& a) {
    if (!found && a.name == wanted) found = a.value;
  });
  // A match counts only once the tag is known to be closed, so a cut-off document gives nothing
  // even if the attribute was read.
  if (!closed) return std::nullopt;
  return found;
}

// Leading number of `text`; `rest` gets what follows it.
std::optional<float> number(std::string_view text, std::string_view* rest) {
  std::size_t i = 0;
  while (i < text.size() && (is_space(text[i]) || text[i] == ',')) ++i;
  // std::from_chars takes a leading minus but not a plus, so the plus is stepped over by hand.
  if (i < text.size() && text[i] == '+') ++i;
  float value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  if (rest) *rest = text.substr(static_cast<std::size_t>(ptr - text.data()));
  return value;
}

// Converts an absolute length to pixels at 96 per inch: "72pt" gives 72 * 96 / 72 = 96. The unit
// must match exactly after trailing blanks are cut, so "10em" parses its number but is still
// refused.
std::optional<float> length(std::string_view text) {
  std::string_view unit;
  const auto value = number(text, &unit);
  if (!value) return std::nullopt;
  while (!unit.empty() && is_space(unit.back())) unit.remove_suffix(1);
  float per_unit = 1.0f;
  if (unit.empty() || unit == "px") per_unit = 1.0f;
  else if (unit == "pt") per_unit = 96.0f / 72.0f;
  else if (unit == "pc") per_unit = 96.0f / 6.0f;
  else if (unit == "mm") per_unit = 96.0f / 25.4f;
  else if (unit == "cm") per_unit = 96.0f / 2.54f;
  else if (unit == "in") per_unit = 96.0f;
  else return std::nullopt;  // %, em, ex: relative to something we do not know
  return *value * per_unit;
}

}  // namespace

std::optional<glm::vec4> svg_view_box(std::string_view svg) {
  const auto tag = find_svg_tag(svg);
  if (!tag) return std::nullopt;
  const auto box = attribute(svg, *tag, "viewBox");
  if (!box) return std::nullopt;
  std::string_view rest = *box;
  float v[4];
  for (float& x : v) {
    // Each call takes one number and leaves the remainder in rest, so "0 0 100 50" and
    // "0,0,100,50" give the same four values.
    const auto n = number(rest, &rest);
    if (!n) return std::nullopt;
    x = *n;
  }
  if (!(v[2] > 0 && v[3] > 0)) return std::nullopt;
  return glm::vec4(v[0], v[1], v[2], v[3]);
}

std::optional<glm::vec2> svg_native_size(std::string_view svg) {
  // A usable viewBox wins over width and height: a viewBox of "0 0 24 24" with width "48" gives 24
  // x 24.
  if (const auto box = svg_view_box(svg)) return glm::vec2(box->z, box->w);
  const auto tag = find_svg_tag(svg);
  if (!tag) return std::nullopt;
  const auto w = attribute(svg, *tag, "width");
  const auto h = attribute(svg, *tag, "height");
  if (!w || !h) return std::nullopt;
  const auto wl = length(*w);
  const auto hl = length(*h);
  if (!wl || !hl || *wl <= 0 || *hl <= 0) return std::nullopt;
  return glm::vec2(*wl, *hl);
}

// Copies the text in pieces, leaving out the replaced attributes, then adds the new ones. With
// width "100" and viewBox "0 0 100 50", a view of (0, 25, 100, 25) yields viewBox "0 25 100 25",
// width "100" and height "25".
std::optional<std::string> svg_with_view(std::string_view svg, glm::vec4 view) {
  const auto tag = find_svg_tag(svg);
  if (!tag) return std::nullopt;
  std::string out(svg.substr(0, *tag));
  std::size_t copied = *tag;
  const auto closed = for_each_attribute(svg, *tag, [&](const Attribute& a) {
    if (a.name == "width" || a.name == "height" || a.name == "viewBox" || a.name == "preserveAspectRatio") {
      std::size_t keep_end = a.begin;  // drop the blank before the attribute too
      while (keep_end > copied && is_space(svg[keep_end - 1])) --keep_end;
      out.append(svg.substr(copied, keep_end - copied));
      copied = a.end;
    }
  });
  if (!closed) return std::nullopt;
  out.append(svg.substr(copied, *closed - copied));
  // Written just before the closing mark, so self-closing roots work too. Width and height equal
  // the view's own size, which keeps one user unit at one pixel in the new document.
  out += fmt::format(" viewBox=\"{} {} {} {}\" width=\"{}\" height=\"{}\"", view.x, view.y, view.z, view.w, view.z, view.w);
  out.append(svg.substr(*closed));
  return out;
}

}  // namespace engine::render_detail
