/*
 * Fetches the particles of child 0 on both paths, so even a stop needs them, while child 1 is
 * touched on a start only.
 */
#include "game/rooms/AnimatedSink.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Children.h"

namespace game::rooms {

void run_animated_sink_water(engine::SceneObject& sink, bool start) {
  auto& water = engine::child_component<engine::ParticleSystem>(sink, 0);
  if (start) {
    water.play();
    engine::child_component<engine::Animation>(sink, 1).play();
  } else {
    water.stop();
  }
}

}  // namespace game::rooms
