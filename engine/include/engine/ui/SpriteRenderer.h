#pragma once
// A sprite drawn in the world (props, backgrounds), centred on its object, by every camera whose
// culling mask holds the object's layer.

#include "engine/anim/Tintable.h"
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Registry.h"
#include "engine/render/Color.h"
#include "engine/ui/Fields.h"

namespace engine::ui {

// An axis-aligned box in the world's x and y.
struct WorldBounds {
  glm::vec2 min{0, 0}, max{0, 0};
  glm::vec2 center() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class SpriteRenderer : public Behaviour, public Tintable {
 public:
  void set_alpha(float alpha) override { color.a = alpha; }
  void set_sprite_path(std::string_view content_path) override;
  Sprite sprite;
  Color color = Color::white();
  int sorting_order = 0;
  bool flip_x = false, flip_y = false;

  // Sprite pixels per world unit (default 108: a sprite shows at its native size under the default camera).
  float pixels_per_unit() const { return pixels_per_unit_; }
  void set_pixels_per_unit(float ppu);
  // The drawn size in the object's local units (native size / pixels per unit); (0, 0) without a sprite.
  glm::vec2 local_size() const;
  // The world box around the drawn sprite; nullopt without a sprite.
  std::optional<WorldBounds> bounds() const;

  static void reflect(TypeBuilder<SpriteRenderer>& t);
  void on_loaded() override;

 private:
  float pixels_per_unit_ = 108.0f;
};

}  // namespace engine::ui
