#pragma once
// A picture in a rect: a sprite tinted by `color`, or a plain rect of `color` without a sprite.

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  Sprite sprite;
  bool preserve_aspect = false;  // fit the sprite's own aspect inside the rect, centred

  // Fraction of the rect shown from its left edge, 0..1.
  float fill_amount() const { return fill_amount_; }
  // Kept within 0..1 (NaN counts as 0).
  void set_fill_amount(float amount);
  // Sizes the rect to the sprite's native size (canvas units); logs and does nothing without a sprite.
  void set_native_size();

  void set_sprite_path(std::string_view content_path) override;
  void draw(Renderer& renderer, const glm::mat3& local_to_screen) const override;
  static void reflect(TypeBuilder<Image>& t);
  void on_loaded() override;

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace engine::ui
