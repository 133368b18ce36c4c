#pragma once
// The sink of the dentist's surgery and of the kitchen: the water (particles of child 0) runs with
// an animated tap (child 1); a timer stops the water a second after it starts.

#include "engine/core/SceneObject.h"

namespace game::rooms {

// Starts the water of child 0 and the animation of child 1, or stops the water only.
void run_animated_sink_water(engine::SceneObject& sink, bool start);

}  // namespace game::rooms
