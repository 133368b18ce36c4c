/*
 * Carries out what the room controllers hand over. A press uses the operation's name to find the
 * prop that serves it, and in most cases lets that prop act on the button the event system holds
 * as selected. The back button, the banner loop and the recorder's notes work without that lookup.
 */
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
#include "engine/core/SceneManager.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/props/Door.h"
#include "game/props/Phone.h"
#include "game/props/Serving.h"
#include "game/props/TeaMachine.h"
#include "game/shell/SceneSteps.h"

namespace game::rooms {

engine::SceneObject& pressed_object() {
  engine::Ref<engine::SceneObject> pressed = engine::ui::EventSystem::current_selected();
  return *pressed;
}

void press_door(engine::Behaviour&, const char* operation) { Door::serving(operation).toggle(pressed_object()); }

void apply_door(engine::Behaviour&, const char* door, engine::SceneObject* go) {
  Door::serving(door).apply(*engine::Ref<engine::SceneObject>(go));
}

void pour_tea(engine::Behaviour& controller, const char* operation) {
  props::serving<TeaMachine>(operation).pour(controller);
}

void ring_phone(engine::Behaviour& controller, const char* operation) {
  props::serving<Phone>(operation).ring(controller, pressed_object());
}

void press_back(engine::Behaviour&, const char*) { to_selection(); }

void to_selection() {
  step_ad_sequence();
  engine::SceneManager::load_scene("Selection");
}

namespace {
engine::Routine<> banner_loop() {
  for (;;) {
    AssignAdIds_Kiv::instance->ShowBanner();
    // This wait hands control back to the engine; without it the endless loop would never return
    // and the game would freeze.
    co_await engine::seconds(0.1);
  }
}
}  // namespace

void start_banner_loop(engine::Behaviour& controller) { controller.start_routine(banner_loop(), "chk"); }

glm::vec3 note_position(const engine::SceneObject& tape_button) {
  const glm::vec3 at = tape_button.transform().position();
  // Just x is random: a button at x 3 gives a note between 2.3 and 3.7, at the button's own
  // height.
  return {engine::Random::range(at.x - 0.7f, at.x + 0.7f), at.y, 0.f};
}

engine::SceneObject* spawn_music_note(const engine::SceneObject& note_template, const engine::SceneObject& tape_button,
                                      engine::SceneObject* recorder) {
  engine::SceneObject* note = engine::instantiate(note_template, note_position(tape_button));
  note->transform().set_euler_angles({0, 0, 0});
  note->transform().set_parent(recorder, true);
  // Set after the parenting, so the half size is relative to the recorder.
  note->transform().set_local_scale({0.5f, 0.5f, 1.f});
  // The returned pointer is good for this half second at most, so callers must not keep it longer.
  engine::destroy(note, 0.5f);
  return note;
}

}  // namespace game::rooms
