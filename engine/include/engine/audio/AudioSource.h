#pragma once
// AudioSource: plays a sound clip from a scene object. The clip is loaded when the object first
// wakes (so the first play does not stall) and shared with every other source of the same file.
// Disabling the component, hiding its object or destroying it stops its sound.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;
  static void reflect(TypeBuilder<AudioSource>& t);

  // Scene fields, under these names. Use the setters to change them while playing.
  SoundAsset clip;             // "clip"
  float volume = 1.0f;         // "volume", 0..1
  bool loop = false;           // "loop"
  bool play_on_awake = false;  // "play_on_awake": plays whenever the component is enabled
  bool mute = false;           // "mute": plays on at volume 0

  // Plays the clip from its start, cutting off the sound it was playing. Ignored, with a
  // warning, while the component is disabled or its object hidden, or when there is no clip.
  void play();
  // Stops the clip and every one-shot of this source.
  void stop();
  // Holds and releases this source's sounds where they are.
  void pause();
  void unpause();
  // True while the clip or a one-shot sounds (also while the global pause holds it; not while
  // this source is paused).
  bool is_playing() const;
  bool is_paused() const;
  // Plays another clip once on top of the current sound, at volume * `volume_scale`; it ignores
  // `loop` and is not restarted by play.
  void play_one_shot(std::string_view content_path, float volume_scale = 1.0f);

  // Replaces the clip (a content-relative path; empty for none); a playing clip stops.
  void set_clip(std::string content_path);
  // Volume and mute apply at once, to the one-shots too.
  void set_volume(float v);
  void set_mute(bool on);
  // Takes effect at the next play.
  void set_loop(bool on) { loop = on; }
  // The clip's length in seconds (0 without a clip).
  float clip_length();

  void on_loaded() override;
  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  bool load_clip();
  float effective_volume(float scale = 1.0f) const;
  void apply_volume();

  std::shared_ptr<const SoundClip> loaded_;
  VoiceHandle voice_;
  struct OneShot {
    VoiceHandle voice;
    float scale = 1.0f;
  };
  std::vector<OneShot> one_shots_;
};

}  // namespace engine
