/*
 * Destroys the object of any collider that enters, then plays the bin's own sound if present.
 */
#include "game/interaction/Bin.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

void Bin::on_trigger_enter_2d(engine::Collider2D& other) {
  engine::destroy(&other.object());
  if (auto* sound = object().get_component<engine::AudioSource>()) sound->play();
}

}  // namespace game
