#pragma once
// The library's room controller: its bathroom door, picture frame ("music_title"), record player
// ("Play_Music"), air conditioner, lamp and book forward to their props; its own is the music that
// follows the room's scroll position, the quiet library at one end and the disco at the other.

#include <glm/vec2.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace game {

class Library : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> libMusic;
  engine::Ref<engine::AudioSource> DiscoMusic;

  static void reflect(engine::TypeBuilder<Library>& t);
  void start() override;

  // The room's scroll view moved to `value` (normalised; x 1 shows the library, 0 the disco).
  void ValueChanged(glm::vec2 value);
};

}  // namespace game
