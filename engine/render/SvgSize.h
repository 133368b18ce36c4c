#pragma once
// Reads an SVG document's own size from its root element, without rasterising it.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::render_detail {

// The viewBox size, else width and height (px, or pt/pc/mm/cm/in at 96 dpi); nothing when the
// text has no <svg> element or no positive, absolute size.
std::optional<glm::vec2> svg_native_size(std::string_view svg);

// The root element's viewBox as (x, y, width, height), when it has a usable one.
std::optional<glm::vec4> svg_view_box(std::string_view svg);

// The same document with its root showing `view` (viewBox x, y, width, height) at exactly that
// size: the root's width, height, viewBox and preserveAspectRatio are replaced. Lets a large
// picture be rasterised in bands. Nothing when there is no root element.
std::optional<std::string> svg_with_view(std::string_view svg, glm::vec4 view);

}  // namespace engine::render_detail
