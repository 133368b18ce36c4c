/*
 * Ties the names of the room's button operations to the shared press functions and starts the
 * banner loop.
 */
#include "game/rooms/MailOffice.h"

#include "game/props/AirConditioner.h"
#include "game/props/Light.h"
#include "game/props/PictureFrame.h"
#include "game/props/Sink.h"
#include "game/props/TapeRecorder.h"
#include "game/props/TwoLooks.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

void MailOffice::reflect(engine::TypeBuilder<MailOffice>& t) {
  rooms::forward_doors(t, {"BathDoor23"});
  // Several names share one press function, such as "Light" and "Light1": the name is passed along
  // and picks the prop, so each needs a prop of the matching type serving it.
  rooms::forward(t, {{"tap", rooms::press<TapeRecorder>}, {"sink", rooms::press<Sink>}, {"Coffee", rooms::pour_tea},
                     {"ChangeFrame1", rooms::press<PictureFrame>}, {"ChangeFrame3", rooms::press<PictureFrame>},
                     {"Phone", rooms::ring_phone}, {"AC", rooms::press<AirConditioner>}, {"Light", rooms::press<Light>},
                     {"Light1", rooms::press<Light>}, {"Plant", rooms::press<TwoLooks>},
                     {"ToSelection", rooms::press_back}});
}

void MailOffice::start() { rooms::start_banner_loop(*this); }

}  // namespace game
