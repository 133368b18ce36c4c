#pragma once
// A text in a rect (DejaVu Sans), laid out by alignment and wrapped at the rect's width.

#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Where content sits in a rect (texts, stacked children).
enum class Alignment {
  upper_left, upper_center, upper_right,
  middle_left, middle_center, middle_right,
  lower_left, lower_center, lower_right
};
// Horizontal part: 0 left, 0.5 centre, 1 right; vertical part: 0 bottom, 0.5 middle, 1 top.
glm::vec2 alignment_factors(Alignment a);

class Text : public Graphic {
 public:
  Text();
  std::string text;
  Alignment alignment = Alignment::upper_left;
  bool wrap = true;

  // Canvas units; kept above 0.
  float font_size() const { return font_size_; }
  void set_font_size(float size);
  void set_text(std::string value) { text = std::move(value); }

  void draw(Renderer& renderer, const glm::mat3& local_to_screen) const override;
  static void reflect(TypeBuilder<Text>& t);
  void on_loaded() override;

 private:
  float font_size_ = 36.0f;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::Alignment> {
  using A = engine::ui::Alignment;
  static constexpr std::array<std::pair<A, std::string_view>, 9> values{{{A::upper_left, "upper_left"},
                                                                          {A::upper_center, "upper_center"},
                                                                          {A::upper_right, "upper_right"},
                                                                          {A::middle_left, "middle_left"},
                                                                          {A::middle_center, "middle_center"},
                                                                          {A::middle_right, "middle_right"},
                                                                          {A::lower_left, "lower_left"},
                                                                          {A::lower_center, "lower_center"},
                                                                          {A::lower_right, "lower_right"}}};
};
