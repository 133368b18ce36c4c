#include "game/rooms/Saloon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

using rooms::pick;
using rooms::place;
using rooms::pressed_object;

void Saloon::reflect(engine::TypeBuilder<Saloon>& t) {
  t.field("HairMachineSmoke", &Saloon::HairMachineSmoke, engine::required)
      .field("dust", &Saloon::dust, engine::required)
      .field("plants", &Saloon::plants);
  t.op("Door1", &Saloon::Door1).op("Door2", &Saloon::Door2).op("Door3", &Saloon::Door3).op("Door4", &Saloon::Door4);
  t.op("BathDoor23", &Saloon::BathDoor23);
  t.op("Door1n", &Saloon::Door1n).op("Door2n", &Saloon::Door2n).op("Door3n", &Saloon::Door3n).op("Door4n", &Saloon::Door4n);
  t.op("BathDoor23n", &Saloon::BathDoor23n);
  t.op("tap", &Saloon::tap).op("sink", &Saloon::sink).op("sink2", &Saloon::sink2).op("Coffee", &Saloon::Coffee);
  t.op("Phone", &Saloon::Phone).op("Light", &Saloon::Light).op("Light1", &Saloon::Light1).op("Plant", &Saloon::Plant);
  t.op("ChangeFrame1", &Saloon::ChangeFrame1).op("HairMachine", &Saloon::HairMachine);
  t.op("VacumeCleaner", &Saloon::VacumeCleaner).op("ToSelection", &Saloon::ToSelection);
  t.routine("chk", &Saloon::chk);
}

void Saloon::start() { start_routine("chk"); }

// One pass of the scene-start loop: the banner is asked for every 0.1 s while the room lives.
engine::Routine<> Saloon::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

// --- doors ---------------------------------------------------------------------------------------

// Each door operation forwards to the door prop that serves it.
void Saloon::Door1() { rooms::press_door(*this, "Door1"); }
void Saloon::Door2() { rooms::press_door(*this, "Door2"); }
void Saloon::Door3() { rooms::press_door(*this, "Door3"); }
void Saloon::Door4() { rooms::press_door(*this, "Door4"); }
void Saloon::BathDoor23() { rooms::press_door(*this, "BathDoor23"); }
void Saloon::Door1n(engine::SceneObject* go) { rooms::apply_door(*this, "Door1", go); }
void Saloon::Door2n(engine::SceneObject* go) { rooms::apply_door(*this, "Door2", go); }
void Saloon::Door3n(engine::SceneObject* go) { rooms::apply_door(*this, "Door3", go); }
void Saloon::Door4n(engine::SceneObject* go) { rooms::apply_door(*this, "Door4", go); }
void Saloon::BathDoor23n(engine::SceneObject* go) { rooms::apply_door(*this, "BathDoor23", go); }

// --- tape recorder -------------------------------------------------------------------------------

void Saloon::tap() { rooms::press_tape(*this); }

// --- water, tea, phone: forwarded to their props ---------------------------------------------------------------------------

void Saloon::sink() { rooms::press_sink(*this, "sink"); }

void Saloon::sink2() { rooms::press_sink(*this, "sink2"); }

void Saloon::Coffee() { rooms::pour_tea(*this); }

void Saloon::Phone() { rooms::ring_phone(*this); }

// --- lights, plant, frame, hair machine, vacuum --------------------------------------------------

void Saloon::Light() { rooms::press_light(*this, "Light"); }

void Saloon::Light1() { rooms::press_light(*this, "Light1"); }

void Saloon::Plant() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    go.get<engine::Animation>().play();
    go.get<engine::ui::Image>().sprite = pick(plants);
  });
}

void Saloon::ChangeFrame1() { rooms::press_frame(*this, "ChangeFrame1"); }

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
  if (auto* sound = go.get_component<engine::AudioSource>()) sound->play();
}

void Saloon::ToSelection() { rooms::to_selection(); }

}  // namespace game
