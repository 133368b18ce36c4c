#pragma once
// Sound for the whole program: clips loaded from files, voices that play them, one music channel.
// Used from the main loop only.
//
// A voice plays from `play` until its clip ends (never while looping), `stop`, or a newer voice
// needs its place. `pause` holds one voice; the global pause holds every voice and the music at
// once (the app lost focus) and lifting it lets them go on where they were, individually paused
// voices staying paused. While the global pause is on, voices keep reporting is_playing: they are
// held, not ended.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

using AudioClipId = std::uint32_t;  // 0: no clip (a failed load)
using VoiceId = std::uint64_t;      // 0: no voice; ids are never reused

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads a WAV or OGG file, once per path. On failure: one error line naming the file, and 0.
  virtual AudioClipId load(const std::filesystem::path& file) = 0;
  // The clip's length in seconds; 0 for clip 0.
  virtual float clip_length(AudioClipId clip) const = 0;
  // Frees a loaded clip: its voices (and the music, when it plays it) stop, the id plays nothing
  // from now on, and a later load of the same path reads the file again under a new id.
  virtual void unload(AudioClipId clip) = 0;

  // Starts a voice at `volume` (0..1, clamped). Clip 0 plays nothing and gives voice 0.
  virtual VoiceId play(AudioClipId clip, bool loop, float volume) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void pause(VoiceId voice) = 0;
  virtual void unpause(VoiceId voice) = 0;
  // True from play until the clip's end, stop or pause (see above for the global pause).
  virtual bool is_playing(VoiceId voice) const = 0;
  virtual bool is_paused(VoiceId voice) const = 0;
  virtual void set_volume(VoiceId voice, float volume) = 0;

  virtual void set_global_pause(bool paused) = 0;
  virtual bool global_pause() const = 0;

  // The music channel plays one clip at a time; a new one replaces the old.
  virtual void play_music(AudioClipId clip, bool loop, float volume) = 0;
  virtual void stop_music() = 0;
  virtual bool music_playing() const = 0;
  virtual void set_music_volume(float volume) = 0;

  // Called once a frame with the unscaled frame time in seconds.
  virtual void update(float unscaled_dt) = 0;
  // True when sound reaches a device.
  virtual bool audible() const = 0;
};

// Voices that can sound at once, music not counted; a play beyond it logs a warning and gives 0.
inline constexpr int kMaxVoices = 256;

// The backend for this run: silent when headless; otherwise SDL_mixer on the default device, or
// silent (after a warning) when no device can be opened, or null then with `fall_back_to_silent` off.
std::unique_ptr<AudioBackend> create_audio_backend(bool headless, bool fall_back_to_silent = true);

}  // namespace engine
