#pragma once
// The library's room controller: bathroom door, two picture frames ("music_title", "Play_Music"),
// air conditioner, lamp and a book that opens and closes; and the music that follows the room's
// scroll position, the quiet library at one end and the disco at the other.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class Library : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> libMusic;
  engine::Ref<engine::AudioSource> DiscoMusic;
  engine::Sprite OpenBook, CloseBook;

  static void reflect(engine::TypeBuilder<Library>& t);
  void start() override;

  // The library's own presses; the others forward to its props (see reflect).
  void Book1();
  // The room's scroll view moved to `value` (normalised; x 1 shows the library, 0 the disco).
  void ValueChanged(glm::vec2 value);

  engine::Routine<> chk();

  // Read by tests and tools: the prop states (private in spirit: nothing else sets them).
  bool book1 = false;
};

}  // namespace game
