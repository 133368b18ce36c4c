#include "app/overlay/ToastView.h"

#include <algorithm>
#include <cmath>

#include "app/overlay/OverlayStyle.h"
#include "app/overlay/UiParts.h"

namespace overlay {
namespace {

// DejaVu Sans averages a little over half an em a character in ordinary sentences.
constexpr float average_advance_em = 0.52f;
constexpr float line_height_em = 1.2f;
// A frame longer than this (a stall, a debugger) still fades in steps.
constexpr double longest_step = 0.1;

std::size_t code_points(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

float even(float v) { return 2.0f * std::ceil(v * 0.5f); }

}  // namespace

glm::vec2 toast_pill_size(std::string_view text) {
  const float inner_max = style::toast_max_width - 2 * style::toast_padding_x;
  const float text_width = static_cast<float>(code_points(text)) * style::toast_font_size * average_advance_em;
  const float lines = std::max(1.0f, std::ceil(text_width / inner_max));
  const float width = std::clamp(text_width + 2 * style::toast_padding_x, style::toast_min_width, style::toast_max_width);
  const float height = lines * style::toast_font_size * line_height_em + 2 * style::toast_padding_y;
  return {even(width), even(height)};
}

void ToastView::build(engine::SceneObject& canvas, CornerSprites& corners) {
  engine::SceneObject& root = make_element("ServiceToast", canvas, {0, 0}, {0, 0});
  root_ = &root;
  pill_.build(root, corners);
  auto& text = add_text(make_element("ServiceToastText", root, {0, 0}, {0, 0}), style::toast_text,
                        style::toast_font_size, engine::ui::Alignment::middle_center);
  text_ = &text;
  root.set_active(false);
}

bool ToastView::update(const std::optional<std::string>& text, double dt) {
  dt = std::isfinite(dt) ? std::clamp(dt, 0.0, longest_step) : 0.0;
  engine::ui::Text* label = text_.get();
  engine::SceneObject* root = root_.get();
  if (!label || !root) return false;
  if (text) {
    opacity_ = std::min(1.0, opacity_ + dt / style::toast_fade_in_seconds);
    if (label->text != *text || !root->active_self()) {
      // A new toast, or the first frame of one: size the pill for it. A toast that follows
      // another takes its place at once; the pill only fades when the screen had none.
      label->text = *text;
      const glm::vec2 size = toast_pill_size(*text);
      const float centre_y = -style::screen_height / 2 + style::toast_bottom + size.y / 2;
      place_rect(*root, {0, centre_y}, size);
      place_rect(label->object(), {0, 0}, size - 2.0f * glm::vec2(style::toast_padding_x, style::toast_padding_y));
      // Round ends for one line; a taller notice keeps the same corners.
      pill_.layout(size, static_cast<int>(std::min(size.y, toast_pill_size("").y) / 2));
    }
  } else {
    opacity_ = std::max(0.0, opacity_ - dt / style::toast_fade_out_seconds);
  }
  const bool visible = opacity_ > 0;
  set_shown(root, visible);
  if (visible) apply_opacity();
  return visible;
}

void ToastView::apply_opacity() {
  const float a = static_cast<float>(opacity_);
  pill_.set_color(style::toast_fill.with_alpha(style::toast_fill.a * a));
  set_color(text_.get(), style::toast_text.with_alpha(style::toast_text.a * a));
}

}  // namespace overlay
