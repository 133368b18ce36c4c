#pragma once
// Colours and sizes of the service overlay (canvas units are logical screen pixels; the canvas
// origin is the screen centre).

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace overlay::style {

using engine::Color;

inline constexpr float screen_width = engine::logical_width;
inline constexpr float screen_height = engine::logical_height;

// Full-screen test ad: an opaque dark backdrop with a white card in the middle.
inline constexpr Color ad_backdrop = Color::from_rgba8(20, 22, 28);
inline constexpr Color ad_card = Color::white();
inline constexpr Color ad_title = Color::from_rgba8(33, 37, 41);
inline constexpr Color ad_detail = Color::from_rgba8(96, 104, 116);
inline constexpr Color ad_progress_track = Color::from_rgba8(226, 230, 236);
inline constexpr Color ad_progress_fill = Color::from_rgba8(66, 133, 244);
inline constexpr float ad_card_width = 1000, ad_card_height = 600;
inline constexpr int ad_card_radius = 32;

// The round close button in the top-right corner of the screen.
inline constexpr Color close_disc = Color::white();
inline constexpr Color close_disc_pressed = Color::from_rgba8(200, 204, 210);
inline constexpr Color close_glyph = Color::from_rgba8(33, 37, 41);
inline constexpr int close_radius = 48;  // a 96 px disc: the smallest target a child hits reliably
inline constexpr float close_hit_size = 112;  // a little larger than the disc, for small fingers
inline constexpr float close_inset = 80;      // from the top and right edges to the disc's centre

// Banner strips: amber-framed placeholders.
inline constexpr Color banner_frame = Color::from_rgba8(245, 166, 35);
inline constexpr Color banner_fill = Color::from_rgba8(255, 241, 204);
inline constexpr Color banner_text = Color::from_rgba8(92, 62, 0);
inline constexpr float banner_frame_width = 3;

// Toasts: a dark rounded pill near the bottom centre.
inline constexpr Color toast_fill = Color::from_rgba8(38, 38, 38, 235);
inline constexpr Color toast_text = Color::white();
inline constexpr float toast_font_size = 34;
inline constexpr float toast_bottom = 120;  // from the screen's bottom edge to the pill's
inline constexpr float toast_max_width = 1400;
inline constexpr float toast_min_width = 240;
inline constexpr float toast_padding_x = 44, toast_padding_y = 22;
inline constexpr double toast_fade_in_seconds = 0.15;
inline constexpr double toast_fade_out_seconds = 0.2;

}  // namespace overlay::style
