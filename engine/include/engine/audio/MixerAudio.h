#pragma once
// Audio through SDL_mixer on the default output device. Clips are decoded into memory when loaded
// (any format SDL_mixer reads; the game ships WAV and OGG). The music plays on a reserved mixer
// channel, so music clips load like any other. One MixerAudio may be open at a time.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio final : public AudioBackend {
 public:
  // True when SDL_mixer could be loaded (the first call loads it; a failure is logged once per
  // process, and open() then answers nullptr without another line).
  static bool available();
  // The shared libraries available() opens, each as the SONAMEs tried in order.
  static std::vector<std::vector<std::string>> optional_libraries();
  // Opens the device; nullptr after a warning with SDL's reason when it cannot.
  static std::unique_ptr<MixerAudio> open();
  // Halts every voice, frees the clips and closes the device.
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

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

  void set_global_pause(bool paused) override;
  bool global_pause() const override { return global_pause_; }

  void play_music(AudioClipId clip, bool loop, float volume) override;
  void stop_music() override;
  bool music_playing() const override;
  void set_music_volume(float volume) override;

  void update(float unscaled_dt) override;
  bool audible() const override { return true; }

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;  // owned; null for a failed load
    float length = 0.0f;
  };
  struct Channel {
    VoiceId voice = 0;   // the voice that last started on this channel
    bool paused = false; // paused by pause(), not by the global pause
  };

  explicit MixerAudio(int bytes_per_second);
  int channel_of(VoiceId voice) const;
  bool grow_channels();

  std::unordered_map<std::string, AudioClipId> by_path_;
  std::vector<Clip> clips_;
  std::vector<Channel> channels_;  // index = mixer channel; 0 is the music's
  VoiceId next_voice_ = 1;
  bool global_pause_ = false;
  int bytes_per_second_;
};

}  // namespace engine
