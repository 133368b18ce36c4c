#pragma once
// SVG rasterisation through SDL_image, split into horizontal bands on several threads for
// large pictures (a full-screen backdrop takes 65-120 ms on one core).

#include <string>

#include "engine/render/SoftRaster.h"

namespace engine::render_detail {

// The document rasterised into `out` at `width` x `height` pixels, using up to `max_threads`
// threads (never more than the machine has) when the picture is large and has a viewBox. False
// (SDL error set) when it cannot be. Eight threads take a backdrop from ~37 ms on four to ~25.
bool rasterise_svg(const std::string& svg, int width, int height, SoftImage& out, int max_threads = 8);

}  // namespace engine::render_detail
