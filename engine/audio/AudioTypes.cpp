#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {

void register_audio_types() { register_type<AudioSource>("AudioSource"); }

void install_audio_hooks() {
  static PerRuntime<bool> installed;  // the hooks belong to each runtime's world
  if (*installed) return;
  installed = true;
  // At the start of the frame: the time since the last frame has sounded.
  World::get().add_hook(Phase::input, "audio", [] { Audio::update(Time::unscaled_delta_time()); });
  SceneManager::add_asset_release([] { Audio::release_unused(); });
}

}  // namespace engine
