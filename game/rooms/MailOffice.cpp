#include "game/rooms/MailOffice.h"

#include "game/rooms/RoomMechanics.h"

namespace game {

void MailOffice::reflect(engine::TypeBuilder<MailOffice>& t) {
  rooms::forward_doors(t, {"BathDoor23"});
  rooms::forward(t, {{"tap", rooms::press_tape}, {"sink", rooms::press_sink}, {"Coffee", rooms::pour_tea},
                     {"ChangeFrame1", rooms::press_frame}, {"ChangeFrame3", rooms::press_frame},
                     {"Phone", rooms::ring_phone}, {"AC", rooms::press_ac}, {"Light", rooms::press_light},
                     {"Light1", rooms::press_light}, {"Plant", rooms::press_looks}, {"ToSelection", rooms::press_back}});
}

void MailOffice::start() { rooms::start_banner_loop(*this); }

}  // namespace game
