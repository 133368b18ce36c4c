#pragma once
// The sound of a pressed prop, through the prop's own audio source. Bound in the scene to the
// prop's button next to its controller operation. Without `clips` it plays the source's clip; with
// clips it plays them in turn on top of whatever the source is sounding (a door: close, open).

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"

namespace game {

class PressSound : public engine::Behaviour {
 public:
  std::vector<engine::SoundAsset> clips;

  static void reflect(engine::TypeBuilder<PressSound>& t);
  void Play();

 private:
  std::size_t next_ = 0;
};

}  // namespace game
