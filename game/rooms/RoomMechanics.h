#pragma once
// The press mechanics that every room controller repeats with its own fields and numbers: door
// operations (forwarded to the room's door props), the tape recorder's notes, sinks. The
// controllers share no base class.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"

namespace game::rooms {

// The place text of a guarded prop press.
inline constexpr const char* place = "UnlockThisRoom";

// The pressed object: the button the event system holds as its current selection.
engine::SceneObject& pressed_object();

// A door toggle of `controller`: the door prop serving `operation` moves the pressed object.
// Guarded: a failure is logged with the controller as context and the press ends.
void press_door(engine::Behaviour& controller, const char* operation);
// A door apply operation: the prop serving `operation` brings `go` to the pose its state describes.
void apply_door(engine::Behaviour& controller, const char* operation, engine::SceneObject* go);

// The other shared props, each forwarded the same way (guarded, with the controller as context):
// the sink serving `operation` runs the pressed object's water; the tea machine pours; the phone
// rings the pressed object; the tape recorder switches, its notes under the pressed object.
void press_sink(engine::Behaviour& controller, const char* operation);
void pour_tea(engine::Behaviour& controller);
void ring_phone(engine::Behaviour& controller);
void press_tape(engine::Behaviour& controller);
// The picture frame serving `operation` shows another picture on the pressed object.
void press_frame(engine::Behaviour& controller, const char* operation);
// The air conditioner switches the pressed object's airflow.
void press_ac(engine::Behaviour& controller);
// The light or lamp serving `operation` switches the pressed object's light.
void press_light(engine::Behaviour& controller, const char* operation);

// The back button: steps the scene-change counter, then loads "Selection".
void to_selection();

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

}  // namespace game::rooms
