#pragma once
// The toast on screen: its text in a dark rounded pill near the bottom centre, fading in when a
// toast starts and out after it ends.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/overlay/CornerSprites.h"
#include "app/overlay/RoundedRect.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace overlay {

// The pill's size for `text` (whole, even canvas units): its width follows the text's estimated
// length within the style's bounds, and long texts wrap onto more lines.
glm::vec2 toast_pill_size(std::string_view text);

class ToastView {
 public:
  // Builds the (hidden) pill as the next child of `canvas`.
  void build(engine::SceneObject& canvas, CornerSprites& corners);
  // Follows the current toast (nullopt: none) over `dt` unscaled seconds; returns whether it shows.
  bool update(const std::optional<std::string>& text, double dt);

 private:
  void apply_opacity();

  engine::Ref<engine::SceneObject> root_;
  engine::Ref<engine::ui::Text> text_;
  RoundedRect pill_;
  double opacity_ = 0;  // 0 hidden .. 1 fully shown
};

}  // namespace overlay
