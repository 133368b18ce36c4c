/*
 * Turns button presses in the room into changes of sprites, animations, sounds and door poses.
 * Press handlers usually read the pressed object inside a guarded block, so an exception ends that
 * press and not the game. Doors share one table: toggling flips a door's flag and applying only
 * reads it, both with the row from door_row. Effects that outlast a press run as routines, which
 * keep their object in a Ref across the wait and then finish or undo the effect. A separate
 * routine, set off when the room starts, keeps asking for the ad banner.
 */
#include "game/rooms/Saloon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/SceneSteps.h"

namespace game {

using rooms::DoorRow;
using rooms::pick;
using rooms::pressed_object;

namespace {
// Label passed with every guarded call in this file. It is the same for all of them, so it does
// not tell which press failed.
constexpr const char* place = "UnlockThisRoom";

}  // namespace

// Binds string names to members. The routine name "chk" is also used by start() and by chk itself,
// so a rename must touch all three. sinkTimer and StopReceiver take an argument and are started
// from a ready-made routine object, so they have no entry here.
void Saloon::reflect(engine::TypeBuilder<Saloon>& t) {
  t.field("musicNotes", &Saloon::musicNotes)
      .field("TapBtn", &Saloon::TapBtn, engine::required)
      .field("bathOpen23", &Saloon::bathOpen23)
      .field("bathClose23", &Saloon::bathClose23)
      .field("HairMachineSmoke", &Saloon::HairMachineSmoke, engine::required)
      .field("Tea", &Saloon::Tea, engine::required)
      .field("Cup", &Saloon::Cup, engine::required)
      .field("FillCup", &Saloon::FillCup)
      .field("EmptyCup", &Saloon::EmptyCup)
      .field("dust", &Saloon::dust, engine::required)
      .field("frames1", &Saloon::frames1)
      .field("plants", &Saloon::plants)
      .field("door1Open", &Saloon::door1Open)
      .field("door1Close", &Saloon::door1Close)
      .field("Door1Col", &Saloon::Door1Col)
      .field("Door2Col", &Saloon::Door2Col)
      .field("Door3Col", &Saloon::Door3Col)
      .field("door3Open", &Saloon::door3Open)
      .field("door3Close", &Saloon::door3Close);
  t.op("Door1", &Saloon::Door1).op("Door2", &Saloon::Door2).op("Door3", &Saloon::Door3).op("Door4", &Saloon::Door4);
  t.op("BathDoor23", &Saloon::BathDoor23);
  t.op("Door1n", &Saloon::Door1n).op("Door2n", &Saloon::Door2n).op("Door3n", &Saloon::Door3n).op("Door4n", &Saloon::Door4n);
  t.op("BathDoor23n", &Saloon::BathDoor23n);
  t.op("tap", &Saloon::tap).op("sink", &Saloon::sink).op("sink2", &Saloon::sink2).op("Coffee", &Saloon::Coffee);
  t.op("Phone", &Saloon::Phone).op("Light", &Saloon::Light).op("Light1", &Saloon::Light1).op("Plant", &Saloon::Plant);
  t.op("ChangeFrame1", &Saloon::ChangeFrame1).op("HairMachine", &Saloon::HairMachine);
  t.op("VacumeCleaner", &Saloon::VacumeCleaner).op("ToSelection", &Saloon::ToSelection);
  t.routine("chk", &Saloon::chk).routine("TapRecorder", &Saloon::TapRecorder).routine("TeaComplete", &Saloon::TeaComplete);
}

void Saloon::start() { start_routine("chk"); }

// Repeats by starting a fresh run of itself by name after 0.1 s instead of looping, so the banner
// is requested about ten times a second from the moment the room starts.
engine::Routine<> Saloon::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

// Only the note in temp moves. Notes are destroyed after 0.5 s, so one rises about half a unit in
// its life, and the null test covers the time when there is none.
void Saloon::update() {
  // The newest music note floats up along its own up axis, one world unit a second.
  if (engine::SceneObject* note = temp.get()) {
    engine::Transform& t = note->transform();
    t.set_position(t.position() + t.rotation() * glm::vec3(0, 1, 0) * engine::Time::delta_time());
  }
}

// --- doors ---------------------------------------------------------------------------------------

// The saloon's door table: one row per door, used by its toggle and by its apply operation.
DoorRow Saloon::door_row(Door door) const {
  // The row refers to this controller's own sprite members, so it must not outlive the controller;
  // callers use it up within a single call. Example for door one: opening it at world position (3,
  // 2) puts it at (4, 1.8), and a local scale of (1, 1) becomes (0.4, 1.2).
  switch (door) {
    case Door::one: return {"door1", door1Open, door1Close, {Door1Col.get()}, {1, -0.2f}, {-0.6f, 0.2f}};
    case Door::two: return {"door2", door1Open, door1Close, {Door2Col.get()}, {-1, 0.2f}, {-0.6f, 0.2f}};
    case Door::three: return {"door3", door3Open, door3Close, {Door3Col.get()}, {0.8f, 0.1f}, {-0.6f, 0.3f}};
    // Doors four and bath have no collider field, so their list is empty rather than holding a
    // null entry.
    case Door::four: return {"door4", door3Open, door3Close, {}, {-0.8f, -0.1f}, {-0.6f, 0.2f}};
    case Door::bath: return {"BathDoor90n", bathOpen23, bathClose23, {}, {-1, 0}, {-0.6f, 0.5f}};
  }
  // Reached only by a value outside the enum. A new door needs a case both here and in door_flag.
  throw std::logic_error("unknown door");
}

// Returns a reference, not a copy, because toggle_door flips the flag through it. A flag of false
// means the door is open, which is how the room begins.
bool& Saloon::door_flag(Door door) {
  switch (door) {
    case Door::one: return door1;
    case Door::two: return door2;
    case Door::three: return door3;
    case Door::four: return door5;  // door 4 keeps the flag named door5
    case Door::bath: return bathdoor23;
  }
  throw std::logic_error("unknown door");
}

// The flag and the row must belong to the same door, so both are looked up from the one argument.
void Saloon::toggle(Door door) {
  engine::guarded(*this, place, [&] { rooms::toggle_door(pressed_object(), door_flag(door), door_row(door)); });
}

// apply_door takes the flag by value, so applying a pose cannot change the stored state.
void Saloon::apply(Door door, engine::SceneObject* go) {
  engine::guarded(*this, place, [&] { rooms::apply_door(*engine::Ref<engine::SceneObject>(go), door_flag(door), door_row(door)); });
}

void Saloon::Door1() { toggle(Door::one); }
void Saloon::Door2() { toggle(Door::two); }
void Saloon::Door3() { toggle(Door::three); }
void Saloon::Door4() { toggle(Door::four); }
void Saloon::BathDoor23() { toggle(Door::bath); }
// The variants ending in n get their object from the caller instead of the current selection, so
// they do not depend on which button was pressed.
void Saloon::Door1n(engine::SceneObject* go) { apply(Door::one, go); }
void Saloon::Door2n(engine::SceneObject* go) { apply(Door::two, go); }
void Saloon::Door3n(engine::SceneObject* go) { apply(Door::three, go); }
void Saloon::Door4n(engine::SceneObject* go) { apply(Door::four, go); }
void Saloon::BathDoor23n(engine::SceneObject* go) { apply(Door::bath, go); }

// --- tape recorder -------------------------------------------------------------------------------

void Saloon::tap() {
  engine::guarded(*this, place, [&] {
    // radio false means silent: that press starts the notes and keeps the routine's id in cr, and
    // the next press stops that routine. If starting throws, the flip below is skipped and radio
    // keeps its value.
    if (!radio) cr = start_routine(TapRecorder(), "TapRecorder");
    else if (cr) stop_routine(cr);
    radio = !radio;  // flipped after the actions
  });
}

// Spawns five notes, one each half second, so a full run lasts 2.5 s. The pressed object is read
// once, before the first wait, so pressing something else meanwhile does not move later notes
// under another parent. The run ending by itself leaves radio true, and the next press then takes
// the stop branch.
engine::Routine<> Saloon::TapRecorder() {
  engine::Ref<engine::SceneObject> recorder = &pressed_object();
  for (int i = 0; i < 5; ++i) {
    temp = rooms::spawn_music_note(*pick(musicNotes), *TapBtn, recorder.get());
    co_await engine::seconds(0.5);
  }
}

// --- water, tea, phone ---------------------------------------------------------------------------

void Saloon::sink() {
  engine::guarded(*this, place, [&] {
    // isSink tells whether the water runs, so its negation is the wanted state. It is flipped only
    // after the call succeeds.
    rooms::run_sink_water(pressed_object(), !isSink);
    isSink = !isSink;
  });
}

void Saloon::sink2() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    rooms::run_sink_water(go, !isSink2);
    // Only a press that starts the water sets the timer, and this test must come before the flip
    // below, which would invert it.
    if (!isSink2) start_routine(sinkTimer(&go), "sinkTimer");
    isSink2 = !isSink2;
  });
}

// Stops the particles of child 0 after one second. It touches neither the sound nor isSink2, so
// the following press still counts as the one that turns the sink off.
engine::Routine<> Saloon::sinkTimer(engine::SceneObject* go) {
  engine::Ref<engine::SceneObject> sink_object = go;
  co_await engine::seconds(1);
  engine::child_component<engine::ParticleSystem>(*sink_object, 0).stop();
}

void Saloon::Coffee() {
  engine::guarded(*this, place, [&] {
    // The tea object is made active before its animation is played, and the cup shows empty until
    // TeaComplete swaps the sprite.
    Tea->set_active(true);
    Cup->sprite = EmptyCup;
    Tea->get<engine::Animation>().play();
    start_routine(TeaComplete(), "TeaComplete");
  });
}

// The 3 s wait is a fixed number, not read from the clip, so a change to the length of the tea
// animation needs a matching change here.
engine::Routine<> Saloon::TeaComplete() {
  co_await engine::seconds(3);
  Cup->sprite = FillCup;
  Tea->set_active(false);
}

void Saloon::Phone() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    engine::child_component<engine::Animation>(go, 0).play();
    // The ringing is ended by a timer, so the phone needs no flag and no second press.
    start_routine(StopReceiver(&go), "StopReceiver");
  });
}

// Rests the receiver after two seconds through stop_ringing, which also restores its upright pose.
engine::Routine<> Saloon::StopReceiver(engine::SceneObject* go) {
  engine::Ref<engine::SceneObject> phone = go;
  co_await engine::seconds(2);
  rooms::stop_ringing(*phone);
}

// --- lights, plant, frame, hair machine, vacuum --------------------------------------------------

void Saloon::Light() {
  engine::guarded(*this, place, [&] {
    // The old flag value is the child's new active state: it begins false, so press one hides
    // child 0 and press two shows it again. Light1 works the same way with its own flag.
    const bool was = isLight;
    isLight = !isLight;  // the first press hides the light
    engine::set_child_active(pressed_object(), 0, was);
  });
}

void Saloon::Light1() {
  engine::guarded(*this, place, [&] {
    const bool was = isLight1;
    isLight1 = !isLight1;
    engine::set_child_active(pressed_object(), 0, was);
  });
}

void Saloon::Plant() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    go.get<engine::Animation>().play();
    // pick throws on an empty list. The animation has already been started by then, so such a
    // press still plays it but leaves the sprite unchanged.
    go.get<engine::ui::Image>().sprite = pick(plants);
  });
}

void Saloon::ChangeFrame1() {
  // The choice is random with no memory, so a press may pick the frame already shown.
  engine::guarded(*this, place, [&] { pressed_object().get<engine::ui::Image>().sprite = pick(frames1); });
}

void Saloon::HairMachine() {
  engine::guarded(*this, place, [&] {
    pressed_object().get<engine::Animation>().play();
    HairMachineSmoke->play();
  });
}

void Saloon::VacumeCleaner() {
  // Not guarded: a failure ends the press through the engine's own error report.
  AchievementUpdater::Instance->Add("clean", 50);
  engine::SceneObject& go = pressed_object();
  AchievementUpdater::Instance->Add("clean", 50);
  dust->get<engine::Animation>().play();
  // The sound is optional: a pressed object without an AudioSource still plays the dust animation.
  if (auto* sound = go.get_component<engine::AudioSource>()) sound->play();
}

void Saloon::ToSelection() {
  // The ad step comes before the scene load, while this room is still the current scene.
  step_ad_sequence();
  engine::SceneManager::load_scene("Selection");
}

}  // namespace game
