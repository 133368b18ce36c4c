/*
 * Alternates an object's image between two sprites, and at load fills in the first look where the
 * image's sprite has an empty path.
 */
#include "game/props/TwoLooks.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"

namespace game {

void TwoLooks::reflect(engine::TypeBuilder<TwoLooks>& t) {
  t.field("operation", &TwoLooks::operation)
      .field("placed", &TwoLooks::placed)
      .field("pressed", &TwoLooks::pressed)
      .field("animate", &TwoLooks::animate);
}

void TwoLooks::on_loaded() {
  if (auto* image = object().get_component<engine::ui::Image>(); image && image->sprite.path().empty()) image->sprite = placed;
}

void TwoLooks::press(engine::SceneObject& prop) {
  if (animate) prop.get<engine::Animation>().play();
  // Here switched still holds the state before this press: false selects pressed, true selects
  // placed.
  prop.get<engine::ui::Image>().sprite = switched ? placed : pressed;
  switched = !switched;
}

}  // namespace game
