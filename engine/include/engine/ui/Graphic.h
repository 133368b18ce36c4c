#pragma once
// The base of drawn user-interface elements (Image, Text): colour, whether presses hit it, and
// an optional sorting order of its own.

#include "engine/anim/Tintable.h"
#include <glm/mat3x3.hpp>

#include "engine/core/Registry.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Fields.h"

namespace engine::ui {

class Graphic : public Behaviour, public Tintable {
 public:
  Color color = Color::white();
  bool raycast_target = true;     // presses stop at it (the topmost target under the pointer wins)
  bool override_sorting = false;  // this element and its subtree draw at `sorting_order`, outside the painter's order
  int sorting_order = 0;

  // Animation clips fade and swap pictures through these (Text ignores a sprite path).
  void set_alpha(float alpha) override { color.a = alpha; }
  void set_sprite_path(std::string_view) override {}

  // Draws the element with the rect of its transform; `local_to_screen` maps canvas units to pixels.
  virtual void draw(Renderer& renderer, const glm::mat3& local_to_screen) const = 0;

  // A multiplier on `color` owned by the element's button (pressed, disabled looks).
  Color tint() const { return tint_; }
  void set_tint(Color tint) { tint_ = tint; }
  // color times tint.
  Color shown_color() const;

  // Registers the fields every graphic has (called from each type's reflect).
  template <class T>
  static void reflect_graphic(TypeBuilder<T>& t) {
    t.template field<Color>("color", &T::color);
    t.template field<bool>("raycast_target", &T::raycast_target);
    t.template field<bool>("override_sorting", &T::override_sorting);
    t.template field<int>("sorting_order", &T::sorting_order);
    t.template op<bool>("set_enabled", &T::set_enabled);
  }

 private:
  Color tint_ = Color::white();
};

}  // namespace engine::ui
