/*
 * Each call of Play sounds either the source's own clip or the next entry of a list, with `next_`
 * carrying the position from call to call.
 */
#include "game/interaction/PressSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"

namespace game {

void PressSound::reflect(engine::TypeBuilder<PressSound>& t) {
  t.field("clips", &PressSound::clips);
  t.op("Play", &PressSound::Play, engine::guard);
}

void PressSound::Play() {
  auto& source = object().get<engine::AudioSource>();
  if (clips.empty()) {
    source.play();
    return;
  }
  const engine::SoundAsset& clip = clips[next_ % clips.size()];
  // Three clips give 0, 1, 2, 0; the empty list has already returned, so the modulo never divides
  // by zero.
  next_ = (next_ + 1) % clips.size();
  source.play_one_shot(clip.path);
}

}  // namespace game
