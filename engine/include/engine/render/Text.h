#pragma once
// How a text is laid out inside its rect.

namespace engine {

enum class HAlign { left, centre, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
  float font_size = 36.0f;         // canvas units (pixels per em at scale 1)
  HAlign h_align = HAlign::left;   // each line inside the rect's width
  VAlign v_align = VAlign::top;    // the block of lines inside the rect's height
  bool wrap = true;                // break lines at the rect's width; "\n" always breaks
};

}  // namespace engine
