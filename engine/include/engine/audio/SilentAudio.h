#pragma once
// Audio without a device, for headless runs and tests: clip files are still read (WAV and OGG
// Vorbis/Opus) so each clip has its true length, and voices "play" for that long, measured by
// `update` and held by pause and the global pause.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudio final : public AudioBackend {
 public:
  SilentAudio();

  AudioClipId load(const std::filesystem::path& file) override;
  float clip_length(AudioClipId clip) const override;
  void unload(AudioClipId clip) override;

  VoiceId play(AudioClipId clip, bool loop, float volume) override;
  void stop(VoiceId voice) override;
  void pause(VoiceId voice) override;
  void unpause(VoiceId voice) override;
  bool is_playing(VoiceId voice) const override;
  bool is_paused(VoiceId voice) const override;
  void set_volume(VoiceId voice, float volume) override;
  // The volume a voice was given (0 for an unknown voice); there is nothing else to hear.
  float volume(VoiceId voice) const;

  void set_global_pause(bool paused) override { global_pause_ = paused; }
  bool global_pause() const override { return global_pause_; }

  void play_music(AudioClipId clip, bool loop, float volume) override;
  void stop_music() override;
  bool music_playing() const override;
  void set_music_volume(float volume) override;

  void update(float unscaled_dt) override;
  bool audible() const override { return false; }

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipId clip = 0;
    float length = 0.0f;    // seconds
    // Seconds into the clip, in double: float sums of 1/60 s frames fall short of whole seconds.
    double position = 0.0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
  };
  const Voice* find(VoiceId id) const;
  Voice* find(VoiceId id);
  static bool advance(Voice& voice, float dt);  // false once a one-shot voice has ended

  std::unordered_map<std::string, AudioClipId> by_path_;
  std::vector<float> lengths_;  // index id - 1; a negative length marks a failed load
  std::vector<Voice> voices_;
  Voice music_;
  VoiceId next_voice_ = 1;
  bool global_pause_ = false;
};

}  // namespace engine
