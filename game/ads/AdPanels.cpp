/*
 * Moves a panel to the x and y of its root canvas, or of the nearest canvas when there is no root,
 * keeping the panel's own z.
 */
#include "game/ads/AdPanels.h"

#include "engine/ui/Canvas.h"

namespace game {

void centre_on_canvas(engine::SceneObject& panel) {
  engine::ui::Canvas* canvas = panel.get_component_in_parent<engine::ui::Canvas>();
  if (!canvas) return;
  engine::ui::Canvas* root = canvas->root_canvas();
  const glm::vec3 centre = (root ? root : canvas)->object().transform().position();
  const glm::vec3 here = panel.transform().position();
  panel.transform().set_position({centre.x, centre.y, here.z});
}

}  // namespace game
