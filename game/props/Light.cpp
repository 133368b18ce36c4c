#include "game/props/Light.h"

#include "engine/anim/Animation.h"
#include "engine/core/Children.h"

namespace game {

void Light::reflect(engine::TypeBuilder<Light>& t) {
  t.field("operation", &Light::operation).field("lamp", &Light::lamp).field("swing", &Light::swing);
}

void Light::press(engine::SceneObject& light) {
  if (lamp) {
    engine::set_child_active(light, 0, !switched);
    if (swing) swing->get<engine::Animation>().play();
    switched = !switched;  // after the actions
  } else {
    const bool was = switched;
    switched = !switched;  // before: a failure below leaves it flipped
    engine::set_child_active(light, 0, was);
  }
}

}  // namespace game
