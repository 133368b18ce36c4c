/*
 * Connects presses in the room to what they set off. The reflect method binds names to shared
 * handlers, which act on the room's props, and to three methods of the class, which fetch the
 * object just pressed and start its animation or sound. The class keeps no state between presses;
 * its fields are references and sprites filled from scene data.
 */
#include "game/rooms/Saloon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/ui/Image.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/props/Light.h"
#include "game/props/PictureFrame.h"
#include "game/props/Sink.h"
#include "game/props/TapeRecorder.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

using rooms::pick;
using rooms::place;
using rooms::pressed_object;

void Saloon::reflect(engine::TypeBuilder<Saloon>& t) {
  // HairMachine and VacumeCleaner dereference these two without a null test, so both are marked
  // required; plants is not.
  t.field("HairMachineSmoke", &Saloon::HairMachineSmoke, engine::required)
      .field("dust", &Saloon::dust, engine::required)
      .field("plants", &Saloon::plants);
  rooms::forward_doors(t, {"Door1", "Door2", "Door3", "Door4", "BathDoor23"});
  rooms::forward(t, {{"tap", rooms::press<TapeRecorder>}, {"sink", rooms::press<Sink>}, {"sink2", rooms::press<Sink>},
                     {"Coffee", rooms::pour_tea}, {"Phone", rooms::ring_phone}, {"Light", rooms::press<Light>},
                     {"Light1", rooms::press<Light>}, {"ChangeFrame1", rooms::press<PictureFrame>},
                     {"ToSelection", rooms::press_back}});
  t.op("Plant", &Saloon::Plant, engine::guard_at(place))
      .op("HairMachine", &Saloon::HairMachine, engine::guard_at(place))
      .op("VacumeCleaner", &Saloon::VacumeCleaner);
}

void Saloon::start() { rooms::start_banner_loop(*this); }

// --- the saloon's own: plant, hair machine, vacuum ------------------------------------------------

void Saloon::Plant() {
  engine::SceneObject& go = pressed_object();
  go.get<engine::Animation>().play();
  // The new sprite goes on the pressed object itself, so one handler can serve several plants that
  // share the list.
  go.get<engine::ui::Image>().sprite = pick(plants);
}

void Saloon::HairMachine() {
  pressed_object().get<engine::Animation>().play();
  HairMachineSmoke->play();
}

void Saloon::VacumeCleaner() {
  // Not guarded: a failure ends the press through the engine's own error report.
  AchievementUpdater::Instance->Add("clean", 50);
  engine::SceneObject& go = pressed_object();
  AchievementUpdater::Instance->Add("clean", 50);
  // The dust is a separate object reached through its field. The sound is looked up on the pressed
  // object and skipped when that has no AudioSource.
  dust->get<engine::Animation>().play();
  if (auto* sound = go.get_component<engine::AudioSource>()) sound->play();
}

}  // namespace game
