#include "game/rooms/MailOffice.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"
#include "engine/core/Guard.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

using rooms::pick;
using rooms::place;
using rooms::pressed_object;

void MailOffice::reflect(engine::TypeBuilder<MailOffice>& t) {
  t.field("happy", &MailOffice::happy)
      .field("sad", &MailOffice::sad);
  t.op("BathDoor23", &MailOffice::BathDoor23).op("BathDoor23n", &MailOffice::BathDoor23n);
  t.op("tap", &MailOffice::tap).op("Plant", &MailOffice::Plant).op("sink", &MailOffice::sink);
  t.op("Coffee", &MailOffice::Coffee).op("ChangeFrame1", &MailOffice::ChangeFrame1);
  t.op("ChangeFrame3", &MailOffice::ChangeFrame3).op("Phone", &MailOffice::Phone).op("AC", &MailOffice::AC);
  t.op("Light", &MailOffice::Light).op("Light1", &MailOffice::Light1).op("ToSelection", &MailOffice::ToSelection);
  t.routine("chk", &MailOffice::chk);
}

void MailOffice::start() { start_routine("chk"); }

// One pass of the scene-start loop: the banner is asked for every 0.1 s while the room lives.
engine::Routine<> MailOffice::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

void MailOffice::BathDoor23() { rooms::press_door(*this, "BathDoor23"); }
void MailOffice::BathDoor23n(engine::SceneObject* go) { rooms::apply_door(*this, "BathDoor23", go); }

// --- tape recorder -------------------------------------------------------------------------------

void MailOffice::tap() { rooms::press_tape(*this); }

// --- plant, water, tea, phone --------------------------------------------------------------------

void MailOffice::Plant() {
  engine::guarded(*this, place, [&] {
    const bool was = isPlant;
    isPlant = !isPlant;  // flipped first: the presses go sad, happy, sad...
    pressed_object().get<engine::ui::Image>().sprite = was ? happy : sad;
  });
}

void MailOffice::sink() { rooms::press_sink(*this, "sink"); }

void MailOffice::Coffee() { rooms::pour_tea(*this); }

void MailOffice::Phone() { rooms::ring_phone(*this); }

// --- frames, air conditioner, lights -------------------------------------------------------------

void MailOffice::ChangeFrame1() { rooms::press_frame(*this, "ChangeFrame1"); }

void MailOffice::ChangeFrame3() { rooms::press_frame(*this, "ChangeFrame3"); }

void MailOffice::AC() { rooms::press_ac(*this); }

void MailOffice::Light() { rooms::press_light(*this, "Light"); }

void MailOffice::Light1() { rooms::press_light(*this, "Light1"); }

void MailOffice::ToSelection() { rooms::to_selection(); }

}  // namespace game
