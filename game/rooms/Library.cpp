/*
 * Offers the room's buttons to the scene as named operations, which go to shared props, and
 * switches between two music sources as the scroll value changes.
 */
#include "game/rooms/Library.h"

#include "engine/core/Guard.h"
#include "game/props/AirConditioner.h"
#include "game/props/Light.h"
#include "game/props/PictureFrame.h"
#include "game/props/TwoLooks.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

void Library::reflect(engine::TypeBuilder<Library>& t) {
  t.field("libMusic", &Library::libMusic).field("DiscoMusic", &Library::DiscoMusic);
  rooms::forward_doors(t, {"BathDoor23"});
  rooms::forward(t, {{"ChangeFrame2", rooms::press<PictureFrame>}, {"ChangeFrame3", rooms::press<PictureFrame>},
                     {"AC", rooms::press<AirConditioner>}, {"Lamp", rooms::press<Light>},
                     {"Book1", rooms::press<TwoLooks>}, {"ToSelection", rooms::press_back}});
  t.op("ValueChanged", &Library::ValueChanged, engine::guard_at(rooms::place));
}

void Library::start() { rooms::start_banner_loop(*this); }

void Library::ValueChanged(glm::vec2 value) {
  // Only a crossing of the middle switches: scrolling within one half leaves the music playing.
  if (value.x >= 0.5f) {
    // An x of exactly 0.5 belongs to this half. When neither source is playing yet, the first call
    // starts one without a crossing; after that, moving from 0.6 to 0.7 changes nothing.
    if (!libMusic->is_playing()) {
      libMusic->play();
      DiscoMusic->stop();
    }
  } else if (!DiscoMusic->is_playing()) {
    DiscoMusic->play();
    libMusic->stop();
  }
}

}  // namespace game
