#include "game/rooms/RoomMechanics.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/Guard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/props/Door.h"

namespace game::rooms {

engine::SceneObject& pressed_object() {
  engine::Ref<engine::SceneObject> pressed = engine::ui::EventSystem::current_selected();
  return *pressed;
}

void press_door(engine::Behaviour& controller, const char* operation) {
  engine::guarded(controller, "UnlockThisRoom", [&] { Door::serving(operation).toggle(pressed_object()); });
}

void apply_door(engine::Behaviour& controller, const char* operation, engine::SceneObject* go) {
  engine::guarded(controller, "UnlockThisRoom",
                  [&] { Door::serving(operation).apply(*engine::Ref<engine::SceneObject>(go)); });
}

glm::vec3 note_position(const engine::SceneObject& tape_button) {
  const glm::vec3 at = tape_button.transform().position();
  return {engine::Random::range(at.x - 0.7f, at.x + 0.7f), at.y, 0.f};
}

engine::SceneObject* spawn_music_note(const engine::SceneObject& note_template, const engine::SceneObject& tape_button,
                                      engine::SceneObject* recorder) {
  engine::SceneObject* note = engine::instantiate(note_template, note_position(tape_button));
  note->transform().set_euler_angles({0, 0, 0});
  note->transform().set_parent(recorder, true);
  note->transform().set_local_scale({0.5f, 0.5f, 1.f});
  engine::destroy(note, 0.5f);
  return note;
}

void stop_ringing(engine::SceneObject& phone) {
  engine::SceneObject& receiver = engine::child_at(phone, 0);
  receiver.get<engine::Animation>().stop();
  receiver.transform().set_local_euler_angles({0.f, 0.f, 0.f});
}

void run_sink_water(engine::SceneObject& sink, bool start) {
  engine::SceneObject& water = engine::child_at(sink, 0);
  auto& particles = water.get<engine::ParticleSystem>();
  auto& sound = water.get<engine::AudioSource>();
  if (start) {
    particles.play();
    sound.play();
  } else {
    particles.stop();
    sound.stop();
  }
}

}  // namespace game::rooms
