// The SVG size reader: native size, viewBox and the rewritten root tag a rasterisation uses.
#include "FuzzSupport.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/SvgSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view svg = fuzz::text(data, size);
  using namespace engine::render_detail;
  if (const auto native = svg_native_size(svg)) {
    std::string why;
    (void)svg_size_allowed(*native, why);
  }
  if (const auto box = svg_view_box(svg)) (void)svg_with_view(svg, *box);
  (void)svg_with_view(svg, {0, 0, 10, 10});
  return 0;
}
