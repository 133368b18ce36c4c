#include "engine/audio/AudioBackend.h"

#include "engine/audio/MixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> create_audio_backend(bool headless, bool fall_back_to_silent) {
  if (!headless) {
    if (auto mixer = MixerAudio::open()) return mixer;
    // Without SDL_mixer its loader's line ("...; playing silently") is the only one.
    if (MixerAudio::available()) log::warning("Audio: falling back to silent audio");
    if (!fall_back_to_silent) return nullptr;
  }
  return std::make_unique<SilentAudio>();
}

}  // namespace engine
