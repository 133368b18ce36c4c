#pragma once
// The sound of a prop button: bound beside the prop's operation in the button's click, it plays
// its sounds in turn (a door's closing and opening sounds, or one sound for every press).

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace game {

class PressSound : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::AudioSource>> sounds;

  static void reflect(engine::TypeBuilder<PressSound>& t);
  // Plays the next sound of the list (nothing when it is empty).
  void Play();

  std::size_t next = 0;  // presses so far; the next sound is sounds[next % size]
};

}  // namespace game
