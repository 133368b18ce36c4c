/*
 * Toggles a sink's water particles together with a sound or a tap animation. A press reads the
 * running flag once, acts on it and flips it last.
 */
#include "game/props/Sink.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"

namespace game {

void Sink::reflect(engine::TypeBuilder<Sink>& t) {
  t.field("operation", &Sink::operation).field("animated", &Sink::animated).field("timer", &Sink::timer);
}

void Sink::press(engine::SceneObject& sink) {
  const bool start = !running;
  auto& water = engine::child_component<engine::ParticleSystem>(sink, 0);
  if (animated) {
    if (start) {
      water.play();
      engine::child_component<engine::Animation>(sink, 1).play();
    } else {
      // Only a start plays the tap animation; a stop touches just the particles.
      water.stop();
    }
  } else {
    auto& sound = engine::child_component<engine::AudioSource>(sink, 0);
    if (start) {
      water.play();
      sound.play();
    } else {
      water.stop();
      sound.stop();
    }
  }
  // A stop schedules nothing. The routine does not touch running, so after a timed stop one press
  // goes through the stop branch before another can start the water.
  if (start && timer) start_routine(stop_after_a_second(engine::Ref<engine::SceneObject>(&sink)), "sinkTimer");
  running = !running;
}

engine::Routine<> Sink::stop_after_a_second(engine::Ref<engine::SceneObject> sink) {
  co_await engine::seconds(1);
  engine::child_component<engine::ParticleSystem>(*sink, 0).stop();
}

}  // namespace game
