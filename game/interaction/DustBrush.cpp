/*
 * Hides a "Dust" object on contact by disabling its image, while the object itself stays in the
 * scene.
 */
#include "game/interaction/DustBrush.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void DustBrush::on_trigger_enter_2d(engine::Collider2D& other) {
  engine::SceneObject& o = other.object();
  if (o.compare_tag("Dust")) o.get<engine::ui::Image>().set_enabled(false);
}

}  // namespace game
