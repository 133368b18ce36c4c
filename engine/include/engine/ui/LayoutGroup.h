#pragma once
// Stacks the active children of its rect in a row (left to right) or a column (top to bottom),
// with spacing between them and padding inside the rect. The engine lays groups out every frame
// before presses are tested and before drawing; rebuild() does it at once.

#include "engine/core/Registry.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Text.h"

namespace engine::ui {

enum class LayoutDirection { horizontal, vertical };

class LayoutGroup : public Behaviour {
 public:
  LayoutDirection direction = LayoutDirection::vertical;
  float spacing = 0;  // canvas units between neighbours
  Padding padding;
  Alignment child_alignment = Alignment::upper_left;  // where the stack sits when it does not fill the rect
  bool fit_content = false;  // grow or shrink this rect along the stacking direction to fit the stack

  LayoutGroup();
  ~LayoutGroup() override;
  LayoutGroup(const LayoutGroup&) = delete;
  LayoutGroup& operator=(const LayoutGroup&) = delete;

  // Places the children now (inner groups first when called through rebuild_all).
  void rebuild();
  // Lays out every active group, innermost first.
  static void rebuild_all();

  static void reflect(TypeBuilder<LayoutGroup>& t);
  void on_enable() override;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::LayoutDirection> {
  using D = engine::ui::LayoutDirection;
  static constexpr std::array<std::pair<D, std::string_view>, 2> values{
      {{D::horizontal, "horizontal"}, {D::vertical, "vertical"}}};
};
