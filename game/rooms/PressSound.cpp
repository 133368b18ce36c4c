/*
 * Steps through a button's sounds round and round; an unset entry still uses up its turn in
 * silence.
 */
#include "game/rooms/PressSound.h"

namespace game {

void PressSound::reflect(engine::TypeBuilder<PressSound>& t) {
  t.field("sounds", &PressSound::sounds);
  t.op("Play", &PressSound::Play);
}

void PressSound::Play() {
  if (sounds.empty()) return;
  const std::size_t i = next++ % sounds.size();
  if (engine::AudioSource* source = sounds[i].get()) source->play();
}

}  // namespace game
