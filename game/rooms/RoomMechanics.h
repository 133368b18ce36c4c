#pragma once
// What the room controllers share: the operations they forward to the room's props (registered
// from one list per controller), the back button, the banner loop and the tape recorder's notes.
// The controllers share no base class.

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Guard.h"
#include "game/props/Serving.h"

namespace game::rooms {

// The place text of a guarded prop press.
inline constexpr const char* place = "UnlockThisRoom";

// The pressed object: the button the event system holds as its current selection.
engine::SceneObject& pressed_object();

// The presses a controller forwards to the shared props. Each finds the prop serving `operation`
// (the operation's own name); `forward` registers them guarded, so a failure is logged with the
// controller as context and the press ends. The pressed object is the button the event system
// holds as selected.
// The door serving `operation` moves the pressed object.
void press_door(engine::Behaviour& controller, const char* operation);
// The tea machine pours; the phone rings the pressed object.
void pour_tea(engine::Behaviour& controller, const char* operation);
void ring_phone(engine::Behaviour& controller, const char* operation);
// The prop of type Prop serving `operation` acts on the pressed object (`Prop::press`): a sink
// runs its water, a tape recorder switches with its notes under it, a picture frame shows another
// picture, an air conditioner switches its airflow, a light its light, a TwoLooks swaps its look.
template <class Prop>
void press(engine::Behaviour&, const char* operation) {
  props::serving<Prop>(operation).press(pressed_object());
}
// The back button (the operation's name unused): steps the scene-change counter, loads "Selection".
void press_back(engine::Behaviour& controller, const char* operation);

// A door apply operation: the door prop serving `door` brings `go` to the pose its state describes.
void apply_door(engine::Behaviour& controller, const char* door, engine::SceneObject* go);

// The back button: steps the scene-change counter, then loads "Selection".
void to_selection();

// Starts the room's banner loop "chk", owned by `controller`: the banner is asked for at once and
// every 0.1 s after, while the controller lives.
void start_banner_loop(engine::Behaviour& controller);

// One forwarded operation: the name the scenes call and the press serving it.
struct Forward {
  const char* name;
  void (*press)(engine::Behaviour& controller, const char* operation);
};

// Registers the operations of `T` that forward to shared props, in the order given; every press
// but the back button is guarded with `place`.
template <class T>
void forward(engine::TypeBuilder<T>& t, std::initializer_list<Forward> ops) {
  for (const Forward& f : ops) {
    std::function<void(T&)> call([f](T& c) { f.press(c, f.name); });
    if (f.press == &press_back) t.op(f.name, std::move(call));
    else t.op(f.name, std::move(call), engine::guard_at(place));
  }
}

// Registers the door apply operation `apply` of `T`, guarded like the presses, served by the door
// prop serving `door`.
template <class T>
void forward_door_pose(engine::TypeBuilder<T>& t, std::string apply, std::string door) {
  t.op(std::move(apply),
       std::function<void(T&, engine::SceneObject*)>(
           [door = std::move(door)](T& c, engine::SceneObject* go) { apply_door(c, door.c_str(), go); }),
       engine::guard_at(place));
}

// Registers, for each door name, its toggle `name` and its apply operation `name` + "n".
template <class T>
void forward_doors(engine::TypeBuilder<T>& t, std::initializer_list<const char*> names) {
  for (const char* name : names) forward(t, {{name, press_door}});
  for (const char* name : names) forward_door_pose(t, std::string(name) + "n", name);
}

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
