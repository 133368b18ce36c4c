#pragma once
// Sound for the whole program: the backend chosen at start, clips cached by content path, voices
// handed out as handles that go stale when the backend is replaced, the global pause and the one
// music channel. Used from the main loop only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/core/FieldTraits.h"

namespace engine {

// A loaded sound file. Shared by whoever plays it; unload_unused_assets frees the ones nobody holds.
struct SoundClip {
  std::string path;      // content-relative
  AudioClipId id = 0;
  float length = 0.0f;   // seconds
  std::uint64_t backend = 0;  // the backend it was loaded by
};

// A playing (or ended) voice. Default: no voice.
struct VoiceHandle {
  VoiceId id = 0;
  std::uint64_t backend = 0;
  explicit operator bool() const { return id != 0; }
};

class Audio {
 public:
  // Chooses the backend: silent when headless, else SDL_mixer on the default device, silent
  // (after a warning) when none opens. Calling it again replaces the backend: every voice stops
  // and clips load again when next played. Before any init a silent backend is used.
  // Windowed, the device opens on a worker thread: init returns at once, the silent backend
  // plays meanwhile, and the first frame after the device is open switches to it. Nothing asked
  // for meanwhile is lost: the music and every voice still sounding (looping ones, one-shots not
  // yet past their clip's length, paused ones held) start again on the device under the same
  // handles. Clips loaded meanwhile are decoded for the device on the worker, so the switch does
  // not stall a frame. A device that cannot open leaves the silent backend in place.
  static void init(bool headless);
  // As the windowed init, with the device made by `open_device` on the worker (tests pass a
  // backend of their own); a null result leaves the silent backend.
  static void init_device(std::function<std::unique_ptr<AudioBackend>()> open_device);
  // True while the device is still opening; wait_until_open() blocks until it is done.
  static bool opening();
  static void wait_until_open();
  // Stops every sound and closes the device (the silent backend takes over).
  static void shutdown();
  static AudioBackend& backend();
  // True when sound reaches a device.
  static bool audible();

  // The clip at a content-relative path ("sounds/star_press.wav"), loaded once; nullptr, with an
  // error line, when the path is unsafe or the file cannot be read.
  static std::shared_ptr<const SoundClip> clip(std::string_view content_path);
  // Frees every cached clip that no one holds and no voice plays.
  static void release_unused();
  static std::size_t cached_clip_count();

  // Starts a voice; a clip of an older backend is loaded again first (and `clip` replaced).
  // volume 0..1 (clamped). A null clip plays nothing and gives no voice.
  static VoiceHandle play(std::shared_ptr<const SoundClip>& clip, bool loop, float volume);
  // Voice controls; a stale or empty handle does nothing and reports not playing.
  static void stop(VoiceHandle voice);
  static void pause(VoiceHandle voice);
  static void unpause(VoiceHandle voice);
  static bool is_playing(VoiceHandle voice);
  static bool is_paused(VoiceHandle voice);
  static void set_volume(VoiceHandle voice, float volume);

  // Holds every voice and the music (the app lost focus, an ad shows); lifting it lets them go on.
  // Held voices still report is_playing.
  static void set_paused(bool paused);
  static bool paused();

  // The music channel: one clip at a time, replacing the one before.
  static void play_music(std::string_view content_path, bool loop = true, float volume = 1.0f);
  static void stop_music();
  static bool music_playing();
  static void set_music_volume(float volume);

  // Advances the voices by real seconds (the frame hook passes the unscaled frame time).
  static void update(float unscaled_dt);
};

// A content-relative sound path in scene data ("sounds/door.wav"), checked when the scene loads.
struct SoundAsset {
  std::string path;  // empty: no clip
};

template <>
struct FieldTraits<SoundAsset> {
  static std::string kind() { return "sound path"; }
  static bool read(const Json& j, SoundAsset& v, LoadContext& ctx, std::string& err);
  static void copy(const SoundAsset& a, SoundAsset& b, const CopyContext&) { b = a; }
};

// Registers AudioSource with the type registry; safe to call twice.
void register_audio_types();
// Adds the module's frame hooks, once: voices advance at the start of each frame on real time,
// and unload_unused_assets frees unused clips. Safe to call twice.
void install_audio_hooks();

// The grown-up switches of the whole program (both on at start). Music off silences the music
// channel at once (its clip and volume are kept for when it is switched on again); sounds off
// silences every voice playing now. Sources that start later ask music_enabled() and
// sounds_enabled() (the game mutes its own sources by them).
void set_music_enabled(bool on);
void set_sounds_enabled(bool on);
bool music_enabled();
bool sounds_enabled();

}  // namespace engine
