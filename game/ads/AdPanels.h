#pragma once
// Placement of the ad flows' panels: a popup or picture opened from a small button sits in the
// middle of its canvas wherever the button is.

#include "engine/core/SceneObject.h"

namespace game {

// Moves `panel` to the centre of the canvas it is drawn on (nothing outside a canvas).
void centre_on_canvas(engine::SceneObject& panel);

}  // namespace game
