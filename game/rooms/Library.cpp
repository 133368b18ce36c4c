#include "game/rooms/Library.h"

#include "engine/anim/Animation.h"
#include "engine/core/Children.h"
#include "engine/core/Guard.h"
#include "engine/ui/Image.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

using rooms::pick;
using rooms::place;
using rooms::pressed_object;

void Library::reflect(engine::TypeBuilder<Library>& t) {
  t.field("libMusic", &Library::libMusic)
      .field("DiscoMusic", &Library::DiscoMusic)
      .field("OpenBook", &Library::OpenBook)
      .field("CloseBook", &Library::CloseBook);
  rooms::forward_doors(t, {"BathDoor23"});
  rooms::forward(t, {{"ChangeFrame2", rooms::press_frame}, {"ChangeFrame3", rooms::press_frame},
                     {"AC", rooms::press_ac}, {"Lamp", rooms::press_light}, {"ToSelection", rooms::press_back}});
  t.op("Book1", &Library::Book1).op("ValueChanged", &Library::ValueChanged);
  t.routine("chk", &Library::chk);
}

void Library::start() { start_routine("chk"); }

// One pass of the scene-start loop: the banner is asked for every 0.1 s while the room lives.
engine::Routine<> Library::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

void Library::Book1() {
  engine::guarded(*this, place, [&] {
    pressed_object().get<engine::ui::Image>().sprite = book1 ? CloseBook : OpenBook;
    book1 = !book1;  // the first press opens the book
  });
}

void Library::ValueChanged(glm::vec2 value) {
  engine::guarded(*this, place, [&] {
    // Only a crossing of the middle switches: scrolling within one half leaves the music playing.
    if (value.x >= 0.5f) {
      if (!libMusic->is_playing()) {
        libMusic->play();
        DiscoMusic->stop();
      }
    } else if (!DiscoMusic->is_playing()) {
      DiscoMusic->play();
      libMusic->stop();
    }
  });
}

}  // namespace game
