#pragma once
// The press mechanics that every room controller repeats with its own fields and numbers: door
// toggles and door apply operations, the tape recorder's notes, sinks. Each controller calls these
// with its own row of values; the controllers share no base class.

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game::rooms {

// One door-like prop: its stored key (empty: none), looks, colliders and open offsets.
struct DoorRow {
  const char* key;
  const engine::Sprite& open_sprite;
  const engine::Sprite& close_sprite;
  std::vector<engine::SceneObject*> colliders;  // solid while open, triggers while closed
  glm::vec2 offset;        // added to the world position when the door opens
  glm::vec2 scale_change;  // added to the local scale when the door opens
};

// The pressed object: the button the event system holds as its current selection.
engine::SceneObject& pressed_object();

// Flips `closed` and moves `door` into its new pose (first press closes it).
void toggle_door(engine::SceneObject& door, bool& closed, const DoorRow& row);
// Brings `go` to the pose its flag describes without flipping it; on an open door it shifts once more.
void apply_door(engine::SceneObject& go, bool closed, const DoorRow& row);

// A random entry of `list`; throws when it is empty (the guarded press then logs it).
template <class T>
const T& pick(const std::vector<T>& list) {
  if (list.empty()) throw std::runtime_error("the list to pick from is empty");
  return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

// Where the next music note goes: a random spot within 0.7 world units of the recorder, z 0.
glm::vec3 note_position(const engine::SceneObject& tape_button);
// One note of the tape recorder: a copy of `note_template` near the tape button, unrotated, under
// `recorder` at half scale, destroyed after 0.5 s. Returns the copy.
engine::SceneObject* spawn_music_note(const engine::SceneObject& note_template, const engine::SceneObject& tape_button,
                                      engine::SceneObject* recorder);

// Stops the ringing animation of the phone's child 0 (its receiver) and rests the receiver in its
// placed, upright pose: a clip stopped mid-shake would leave it tilted.
void stop_ringing(engine::SceneObject& phone);

// Starts (particles and sound of child 0) or stops the water of a sink with sound.
void run_sink_water(engine::SceneObject& sink, bool start);

}  // namespace game::rooms
