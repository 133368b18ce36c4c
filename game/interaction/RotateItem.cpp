/*
 * Adds to the local z angle on each update, scaled by frame time: RotateSpeed 90 and a 0.02 s
 * frame give 1.8 degrees.
 */
#include "game/interaction/RotateItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void RotateItem::reflect(engine::TypeBuilder<RotateItem>& t) { t.field("RotateSpeed", &RotateItem::RotateSpeed); }

void RotateItem::update() {
  glm::vec3 e = transform().local_euler_angles();
  e.z += static_cast<float>(RotateSpeed) * engine::Time::delta_time();
  transform().set_local_euler_angles(e);
}

}  // namespace game
