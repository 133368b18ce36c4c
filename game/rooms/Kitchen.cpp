/*
 * Runs the kitchen's props: the operations named in reflect change sprites, colliders and
 * particles, and each prop keeps its state in a bool of this object. The doors and the small oven
 * go through the shared toggle_door and apply_door, while Oven does its own steps and also changes
 * ovenCollider's object. Timed effects are routines that wait and then finish what a press began.
 * start() publishes the instance and begins the chk cycle, and update() moves the note TapRecorder
 * last stored in temp. Operations that call pressed_object must run while the pressed object is
 * still the selected one.
 */
#include "game/rooms/Kitchen.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Children.h"
#include "engine/core/Guard.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/rooms/AnimatedSink.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/ovenCollider.h"
#include "game/shell/SceneSteps.h"

namespace game {

using rooms::pressed_object;

// Set by start() and emptied by reset_class_state().
engine::Ref<Kitchen> Kitchen::Instance;

namespace {
constexpr const char* place = "UnlockThisRoom";
constexpr float oven_door_drop = 1.5f;  // world units the big oven's door folds down when it opens

// Throws when the project has no such layer, so a press stops at that step and never goes on with
// an invalid index.
int layer_named(const char* name) {
  const auto layer = engine::Project::layer(name);
  if (!layer) throw std::runtime_error(std::string("no layer named ") + name);
  return *layer;
}
}  // namespace

void Kitchen::reflect(engine::TypeBuilder<Kitchen>& t) {
  t.field("musicNotes", &Kitchen::musicNotes)
      .field("TapBtn", &Kitchen::TapBtn)
      .field("bathOpen23", &Kitchen::bathOpen23)
      .field("bathClose23", &Kitchen::bathClose23)
      .field("Tea", &Kitchen::Tea)
      .field("Cup", &Kitchen::Cup)
      .field("FillCup", &Kitchen::FillCup)
      .field("EmptyCup", &Kitchen::EmptyCup)
      .field("door1Open", &Kitchen::door1Open)
      .field("door1Close", &Kitchen::door1Close)
      .field("Door1Col", &Kitchen::Door1Col)
      .field("Door1Col1", &Kitchen::Door1Col1)
      .field("door2Open", &Kitchen::door2Open)
      .field("door2Close", &Kitchen::door2Close)
      .field("Door2Col", &Kitchen::Door2Col)
      .field("door3Open", &Kitchen::door3Open)
      .field("door3Close", &Kitchen::door3Close)
      .field("Door3Col", &Kitchen::Door3Col)
      .field("OvenOpen", &Kitchen::OvenOpen)
      .field("OvenClose", &Kitchen::OvenClose)
      .field("OvenCollider", &Kitchen::OvenCollider)
      .field("ovenClose", &Kitchen::ovenClose)
      .field("ovenOpen", &Kitchen::ovenOpen)
      .field("ovenopen", &Kitchen::ovenopen)
      .field("ovenParticles", &Kitchen::ovenParticles)
      .field("OvenCol", &Kitchen::OvenCol);
  t.op("Door1", &Kitchen::Door1).op("Door2", &Kitchen::Door2).op("Door3", &Kitchen::Door3);
  t.op("BathDoor23", &Kitchen::BathDoor23).op("SmallOven", &Kitchen::SmallOven);
  t.op("Door1n", &Kitchen::Door1n).op("Door2n", &Kitchen::Door2n).op("Door3n", &Kitchen::Door3n);
  t.op("BathDoor23n", &Kitchen::BathDoor23n).op("SmallOvenNew", &Kitchen::SmallOvenNew);
  t.op("tap", &Kitchen::tap).op("Coffee", &Kitchen::Coffee).op("sink", &Kitchen::sink);
  t.op("Oven", &Kitchen::Oven).op("ToSelection", &Kitchen::ToSelection);
  // start() and chk() start "chk" by this string, so the names must stay equal. sinkTimer has no
  // entry: it takes an argument and is started from a direct call.
  t.routine("chk", &Kitchen::chk).routine("TapRecorder", &Kitchen::TapRecorder).routine("TeaComplete", &Kitchen::TeaComplete);
}

void Kitchen::start() {
  Instance = this;
  start_routine("chk");
}

// Shows the banner, waits 0.1 seconds, starts a fresh chk by name and ends. ShowBanner is thus
// called about ten times a second while the kitchen runs and has to bear repeated calls.
engine::Routine<> Kitchen::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

void Kitchen::update() {
  // The newest music note floats up along its own up axis, one world unit a second.
  if (engine::SceneObject* note = temp.get()) {
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02
    // seconds lifts the note 0.02 units. spawn_music_note has it destroyed after 0.5 seconds, so
    // it rises about half a unit.
    engine::Transform& t = note->transform();
    t.set_position(t.position() + t.rotation() * glm::vec3(0, 1, 0) * engine::Time::delta_time());
  }
}

// --- doors and the small oven --------------------------------------------------------------------

void Kitchen::Door1() {
  // door1 is false while the door counts as open, so from the default the first press closes it: 0
  // is saved under "door1", both colliders become triggers and the offset is taken away. The next
  // press saves 1 and does the reverse.
  engine::guarded(*this, place, [&] {
    rooms::toggle_door(pressed_object(), door1, {"door1", door1Open, door1Close, {Door1Col.get(), Door1Col1.get()}, {-0.4f, 0}, {-0.2f, -0.2f}});
  });
}
void Kitchen::Door2() {
  // The state is saved under "door12", not under the operation's name; another key would leave the
  // stored value behind.
  engine::guarded(*this, place, [&] {
    rooms::toggle_door(pressed_object(), door2, {"door12", door2Open, door2Close, {Door2Col.get()}, {1.7f, -0.4f}, {-0.6f, 0.4f}});
  });
}
void Kitchen::Door3() {
  engine::guarded(*this, place, [&] {
    rooms::toggle_door(pressed_object(), door3, {"door123", door3Open, door3Close, {Door3Col.get()}, {1.2f, -0.8f}, {-0.6f, -0.2f}});
  });
}
void Kitchen::BathDoor23() {
  // This row has no colliders, so only the saved value, picture, position and scale change.
  engine::guarded(*this, place, [&] {
    rooms::toggle_door(pressed_object(), bathdoor23, {"BathDoor23n", bathOpen23, bathClose23, {}, {1, 0}, {-0.6f, 0}});
  });
}
void Kitchen::SmallOven() {
  engine::guarded(*this, place, [&] {
    rooms::toggle_door(pressed_object(), isOven, {"SmallOven", OvenOpen, OvenClose, {OvenCollider.get()}, {0, -0.6f}, {0, -0.3f}});
  });
}

// Door 1's apply operation opens by its own, larger pair.
void Kitchen::Door1n(engine::SceneObject* go) {
  engine::guarded(*this, place, [&] {
    rooms::apply_door(*engine::Ref<engine::SceneObject>(go), door1, {"door1", door1Open, door1Close, {Door1Col.get(), Door1Col1.get()}, {-1.7f, -0.4f}, {-0.6f, 0.4f}});
  });
}
void Kitchen::Door2n(engine::SceneObject* go) {
  // Brings go to the state held in door2 without flipping or saving it. The row repeats Door2's
  // numbers, so a later closing press undoes this shift exactly.
  engine::guarded(*this, place, [&] {
    rooms::apply_door(*engine::Ref<engine::SceneObject>(go), door2, {"door12", door2Open, door2Close, {Door2Col.get()}, {1.7f, -0.4f}, {-0.6f, 0.4f}});
  });
}
void Kitchen::Door3n(engine::SceneObject* go) {
  engine::guarded(*this, place, [&] {
    rooms::apply_door(*engine::Ref<engine::SceneObject>(go), door3, {"door123", door3Open, door3Close, {Door3Col.get()}, {1.2f, -0.8f}, {-0.6f, -0.2f}});
  });
}
void Kitchen::BathDoor23n(engine::SceneObject* go) {
  engine::guarded(*this, place, [&] {
    rooms::apply_door(*engine::Ref<engine::SceneObject>(go), bathdoor23, {"BathDoor23n", bathOpen23, bathClose23, {}, {1, 0}, {-0.6f, 0}});
  });
}
void Kitchen::SmallOvenNew(engine::SceneObject* go) {
  engine::guarded(*this, place, [&] {
    rooms::apply_door(*engine::Ref<engine::SceneObject>(go), isOven, {"SmallOven", OvenOpen, OvenClose, {OvenCollider.get()}, {0, -0.6f}, {0, -0.3f}});
  });
}

// --- the big oven --------------------------------------------------------------------------------

void Kitchen::Oven() {
  // The door, the zone and the position are fetched before anything changes. A layer lookup can
  // still throw halfway; ovenopen then keeps its value, and the next press runs the same branch
  // again.
  engine::guarded(*this, place, [&] {
    engine::SceneObject& door = pressed_object();
    engine::SceneObject& zone = ovenCollider::Instance->object();
    engine::Transform& t = door.transform();
    const glm::vec3 p = t.position();
    if (ovenopen) {
      OvenCol->get<engine::BoxCollider2D>().set_trigger(true);
      zone.set_layer(layer_named("UI"));
      door.get<engine::BoxCollider2D>().set_enabled(true);
      // Anything counted, even a count driven below zero, bakes.
      if (ovenCollider::Instance->itemCounter != 0) ovenParticles->set_active(true);
      door.get<engine::ui::Image>().sprite = ovenClose;
      // The move comes after the steps that can throw, so a repeated press cannot shift the door
      // twice. A door at y 2 drops to 0.5 on opening and returns to 2 here.
      t.set_position({p.x, p.y + oven_door_drop, p.z});
    } else {
      OvenCol->get<engine::BoxCollider2D>().set_trigger(false);
      zone.set_layer(layer_named("Ignore Raycast"));
      door.get<engine::BoxCollider2D>().set_enabled(false);
      door.set_layer(layer_named("Ignore Raycast"));
      // Opening does not look at itemCounter: the particles go off whatever lies inside.
      ovenParticles->set_active(false);
      door.get<engine::ui::Image>().sprite = ovenOpen;
      t.set_position({p.x, p.y - oven_door_drop, p.z});
    }
    ovenopen = !ovenopen;  // only after every step succeeded
  });
}

// --- tape recorder, tea, sink --------------------------------------------------------------------

void Kitchen::tap() {
  engine::guarded(*this, place, [&] {
    // The id is kept so that the next press can stop the notes midway; 0 means no routine was
    // started.
    if (!radio) cr = start_routine(TapRecorder(), "TapRecorder");
    else if (cr) stop_routine(cr);
    radio = !radio;  // flipped after the actions
  });
}

engine::Routine<> Kitchen::TapRecorder() {
  // Taken once, before the first wait: the selection may change during the 2.5 seconds of the run,
  // and all five notes belong on the same recorder.
  engine::Ref<engine::SceneObject> recorder = &pressed_object();
  for (int i = 0; i < 5; ++i) {
    if (musicNotes.empty()) throw std::runtime_error("the list to pick from is empty");
    // The index is used unchecked, so it relies on the range leaving out its upper bound; the test
    // above keeps an empty list from getting here.
    const auto& note_template = musicNotes[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(musicNotes.size())))];
    temp = rooms::spawn_music_note(*note_template, *TapBtn, recorder.get());
    co_await engine::seconds(0.5);
  }
}

void Kitchen::Coffee() {
  engine::guarded(*this, place, [&] {
    // TeaComplete leaves Tea inactive, so it has to be activated again before its animation plays.
    // The cup stays empty until that routine swaps the picture three seconds later.
    Tea->set_active(true);
    Cup->sprite = EmptyCup;
    Tea->get<engine::Animation>().play();
    start_routine(TeaComplete(), "TeaComplete");
  });
}

engine::Routine<> Kitchen::TeaComplete() {
  co_await engine::seconds(3);
  Cup->sprite = FillCup;
  Tea->set_active(false);
}

void Kitchen::sink() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    // !isSink is the state being switched to: the first press passes true and also starts the
    // timer, the second passes false and needs none.
    rooms::run_animated_sink_water(go, !isSink);
    if (!isSink) start_routine(sinkTimer(&go), "sinkTimer");
    isSink = !isSink;
  });
}

engine::Routine<> Kitchen::sinkTimer(engine::SceneObject* go) {
  // Held as a Ref across the wait, during which the sink may go away.
  engine::Ref<engine::SceneObject> sink_object = go;
  co_await engine::seconds(1);
  engine::child_component<engine::ParticleSystem>(*sink_object, 0).stop();
}

void Kitchen::ToSelection() {
  step_ad_sequence();
  engine::SceneManager::load_scene("Selection");
}

}  // namespace game
