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
  rooms::forward_doors(t, {"BathDoor23"});
  rooms::forward(t, {{"tap", rooms::press_tape}, {"sink", rooms::press_sink}, {"Coffee", rooms::pour_tea},
                     {"ChangeFrame1", rooms::press_frame}, {"ChangeFrame3", rooms::press_frame},
                     {"Phone", rooms::ring_phone}, {"AC", rooms::press_ac}, {"Light", rooms::press_light},
                     {"Light1", rooms::press_light}, {"ToSelection", rooms::press_back}});
  t.op("Plant", &MailOffice::Plant);
  t.routine("chk", &MailOffice::chk);
}

void MailOffice::start() { start_routine("chk"); }

// One pass of the scene-start loop: the banner is asked for every 0.1 s while the room lives.
engine::Routine<> MailOffice::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

void MailOffice::Plant() {
  engine::guarded(*this, place, [&] {
    const bool was = isPlant;
    isPlant = !isPlant;  // flipped first: the presses go sad, happy, sad...
    pressed_object().get<engine::ui::Image>().sprite = was ? happy : sad;
  });
}

}  // namespace game
