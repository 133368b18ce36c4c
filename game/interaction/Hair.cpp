/*
 * Swaps the object's image for a randomly picked sprite from the list each time ChangeHair is
 * called.
 */
#include "game/interaction/Hair.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void Hair::reflect(engine::TypeBuilder<Hair>& t) {
  t.field("Hairs", &Hair::Hairs);
  t.op("ChangeHair", &Hair::ChangeHair);
}

void Hair::ChangeHair() {
  // An empty list has no valid index, so the current picture stays and a warning is logged.
  if (Hairs.empty()) {
    engine::log::warningf("{}: no hair styles to choose from", describe());
    return;
  }
  object().get<engine::ui::Image>().sprite = Hairs[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(Hairs.size())))];
}

}  // namespace game
