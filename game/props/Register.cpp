/*
 * Ties each shared prop component class to the string name under which the engine registers it.
 */
#include "game/props/Register.h"

#include "game/props/AirConditioner.h"
#include "game/props/Door.h"
#include "game/props/Light.h"
#include "game/props/Phone.h"
#include "game/props/PictureFrame.h"
#include "game/props/Sink.h"
#include "game/props/TapeRecorder.h"
#include "game/props/TeaMachine.h"
#include "game/props/TwoLooks.h"

namespace game::props {

void register_types() {
  // The string is independent of the C++ class name: renaming a class leaves its registered name
  // as it was until the literal is changed too.
  engine::register_type<Door>("Door");
  engine::register_type<Sink>("Sink");
  engine::register_type<TeaMachine>("TeaMachine");
  engine::register_type<Phone>("Phone");
  engine::register_type<TapeRecorder>("TapeRecorder");
  engine::register_type<Light>("Light");
  engine::register_type<PictureFrame>("PictureFrame");
  engine::register_type<AirConditioner>("AirConditioner");
  engine::register_type<TwoLooks>("TwoLooks");
}

}  // namespace game::props
