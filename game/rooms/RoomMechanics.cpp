/*
 * Holds the prop behaviour that rooms share: doors, music notes, the ringing phone and sink water.
 * The caller owns each prop's state; toggle_door flips it through a reference, while apply_door
 * only reads it.
 */
#include "game/rooms/RoomMechanics.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace game::rooms {

engine::SceneObject& pressed_object() {
  engine::Ref<engine::SceneObject> pressed = engine::ui::EventSystem::current_selected();
  return *pressed;
}

namespace {

void set_colliders_trigger(const DoorRow& row, bool trigger) {
  for (engine::SceneObject* c : row.colliders) {
    engine::Ref<engine::SceneObject> ref(c);
    ref->get<engine::BoxCollider2D>().set_trigger(trigger);
  }
}

// sign +1 opens and -1 undoes it. With offset (1.7, -0.4) and scale change (-0.6, 0.4), a door at
// (2, 1) of scale (1, 1) goes to (3.7, 0.6) and (0.4, 1.4), then back.
void shift(engine::SceneObject& door, glm::vec2 offset, glm::vec2 scale_change, float sign) {
  engine::Transform& t = door.transform();
  glm::vec3 p = t.position();
  t.set_position({p.x + sign * offset.x, p.y + sign * offset.y, p.z});
  glm::vec3 s = t.local_scale();
  t.set_local_scale({s.x + sign * scale_change.x, s.y + sign * scale_change.y, s.z});
}

}  // namespace

void toggle_door(engine::SceneObject& door, bool& closed, const DoorRow& row) {
  const bool was_closed = closed;
  closed = !closed;  // flipped first: a failure below leaves it flipped
  auto& image = door.get<engine::ui::Image>();
  if (was_closed) {
    // 1 is saved for open and 0 for closed; an empty key saves nothing.
    if (*row.key) engine::Settings::set_int(row.key, 1);
    image.sprite = row.open_sprite;
    set_colliders_trigger(row, false);
    shift(door, row.offset, row.scale_change, +1.f);
  } else {
    if (*row.key) engine::Settings::set_int(row.key, 0);
    image.sprite = row.close_sprite;
    set_colliders_trigger(row, true);
    shift(door, row.offset, row.scale_change, -1.f);
  }
}

// Expects a door standing in its closed place: the closed case moves nothing, and each call in the
// open case shifts it once more.
void apply_door(engine::SceneObject& go, bool closed, const DoorRow& row) {
  auto& image = go.get<engine::ui::Image>();
  if (closed) {
    image.sprite = row.close_sprite;
    set_colliders_trigger(row, true);
  } else {
    image.sprite = row.open_sprite;
    set_colliders_trigger(row, false);
    shift(go, row.offset, row.scale_change, +1.f);
  }
}

glm::vec3 note_position(const engine::SceneObject& tape_button) {
  const glm::vec3 at = tape_button.transform().position();
  // A button at x 2 gives a note between 1.3 and 2.7, at the button's height.
  return {engine::Random::range(at.x - 0.7f, at.x + 0.7f), at.y, 0.f};
}

engine::SceneObject* spawn_music_note(const engine::SceneObject& note_template, const engine::SceneObject& tape_button,
                                      engine::SceneObject* recorder) {
  engine::SceneObject* note = engine::instantiate(note_template, note_position(tape_button));
  note->transform().set_euler_angles({0, 0, 0});
  note->transform().set_parent(recorder, true);
  // Set after the parent, so the half size is relative to the recorder.
  note->transform().set_local_scale({0.5f, 0.5f, 1.f});
  engine::destroy(note, 0.5f);
  return note;
}

void stop_ringing(engine::SceneObject& phone) {
  engine::SceneObject& receiver = engine::child_at(phone, 0);
  receiver.get<engine::Animation>().stop();
  // Straightened after the stop, so the animation cannot turn the receiver again.
  receiver.transform().set_local_euler_angles({0.f, 0.f, 0.f});
}

void run_sink_water(engine::SceneObject& sink, bool start) {
  engine::SceneObject& water = engine::child_at(sink, 0);
  // Both components are fetched before either is used, so a missing one fails before the water
  // changes.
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
