/*
 * Switches on the Image of an entering object tagged "Gift"; objects with other tags are ignored.
 */
#include "game/interaction/stamp.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void stamp::on_trigger_enter_2d(engine::Collider2D& other) {
  engine::SceneObject& o = other.object();
  if (o.compare_tag("Gift")) o.get<engine::ui::Image>().set_enabled(true);
}

}  // namespace game
