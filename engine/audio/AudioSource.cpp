/*
 * Gives a scene object one main voice and a set of overlapping one-shots, all sounded through the
 * Audio functions. The main voice is held in voice_ and each one-shot sits in one_shots_ with its
 * own volume scale, so that stopping, pausing and volume changes can reach both groups. The clip
 * is fetched at awake, or later by whichever call first needs it. Audio ignores a handle that is
 * empty or belongs to a replaced backend, so handles are passed on without checks here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

AudioSource::~AudioSource() {
  Audio::stop(voice_);
  for (const OneShot& s : one_shots_) Audio::stop(s.voice);
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("play_on_awake", &AudioSource::play_on_awake);
  t.field("mute", &AudioSource::mute);
  // So that a button can sound its prop: {"target": "@door", "call": "AudioSource.play"}.
  t.op("play", &AudioSource::play).op("stop", &AudioSource::stop);
}

// A loaded 1.5 becomes 1 and -0.2 becomes 0; NaN and infinity become 1, as clamping cannot mend a
// NaN.
void AudioSource::on_loaded() {
  if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) {
    const float fixed = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    log::warningf("{}: volume {} lies outside 0..1; using {}", describe(), volume, fixed);
    volume = fixed;
  }
}

// Muting leaves `volume` itself alone, so unmuting brings the old level back. Volume 0.5 at scale
// 3 gives 1.5, clamped to 1.
float AudioSource::effective_volume(float scale) const {
  return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

bool AudioSource::load_clip() {
  if (clip.path.empty()) return false;
  // The path is compared on each call because `clip` can change without set_clip. A failed load
  // leaves loaded_ null, so the next call asks again.
  if (!loaded_ || loaded_->path != clip.path) loaded_ = Audio::clip(clip.path);  // logs a failure
  return loaded_ != nullptr;
}

void AudioSource::awake() { load_clip(); }

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::play() {
  if (!is_active_and_enabled()) {
    log::warningf("{}: not played: the audio source is disabled or its object inactive", describe());
    return;
  }
  if (clip.path.empty()) {
    log::warningf("{}: not played: no clip is set", describe());
    return;
  }
  // The old voice ends before the clip is fetched: playing again restarts the sound, and a failed
  // load leaves the main voice silent.
  Audio::stop(voice_);
  voice_ = {};
  if (!load_clip()) return;
  // Audio::play takes loaded_ by reference and swaps in a freshly loaded clip if the backend has
  // changed since.
  voice_ = Audio::play(loaded_, loop, effective_volume());
}

void AudioSource::stop() {
  Audio::stop(voice_);
  voice_ = {};
  for (const OneShot& s : one_shots_) Audio::stop(s.voice);
  one_shots_.clear();
}

void AudioSource::pause() {
  Audio::pause(voice_);
  for (const OneShot& s : one_shots_) Audio::pause(s.voice);
}

void AudioSource::unpause() {
  Audio::unpause(voice_);
  for (const OneShot& s : one_shots_) Audio::unpause(s.voice);
}

bool AudioSource::is_playing() const {
  return Audio::is_playing(voice_) ||
         std::any_of(one_shots_.begin(), one_shots_.end(), [](const OneShot& s) { return Audio::is_playing(s.voice); });
}

bool AudioSource::is_paused() const {
  return Audio::is_paused(voice_) ||
         std::any_of(one_shots_.begin(), one_shots_.end(), [](const OneShot& s) { return Audio::is_paused(s.voice); });
}

void AudioSource::play_one_shot(std::string_view content_path, float volume_scale) {
  if (!is_active_and_enabled()) {
    log::warningf("{}: one-shot \"{}\" not played: the audio source is disabled or its object inactive", describe(),
                  content_path);
    return;
  }
  // Ended one-shots are dropped here, before a new one is added. Paused ones stay, or unpause
  // could no longer reach them.
  std::erase_if(one_shots_,
                [](const OneShot& s) { return !Audio::is_playing(s.voice) && !Audio::is_paused(s.voice); });
  std::shared_ptr<const SoundClip> c = Audio::clip(content_path);
  if (!c) return;
  if (!std::isfinite(volume_scale)) volume_scale = 1.0f;
  if (const VoiceHandle v = Audio::play(c, false, effective_volume(volume_scale))) {
    one_shots_.push_back({v, volume_scale});
  }
}

void AudioSource::set_clip(std::string content_path) {
  // Setting the same path lets the sound run on. A new path ends the main voice but not the
  // one-shots, and starts nothing.
  if (content_path == clip.path) return;
  Audio::stop(voice_);
  voice_ = {};
  clip.path = std::move(content_path);
  loaded_.reset();
}

void AudioSource::apply_volume() {
  Audio::set_volume(voice_, effective_volume());
  // Each one-shot keeps its own scale: at volume 0.8 and scale 0.5 it sounds at 0.4.
  for (const OneShot& s : one_shots_) Audio::set_volume(s.voice, effective_volume(s.scale));
}

void AudioSource::set_volume(float v) {
  volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
  apply_volume();
}

void AudioSource::set_mute(bool on) {
  mute = on;
  apply_volume();
}

float AudioSource::clip_length() { return load_clip() ? loaded_->length : 0.0f; }

}  // namespace engine
