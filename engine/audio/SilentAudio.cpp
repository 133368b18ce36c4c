/*
 * Stands in for a sound device by keeping time without making sound. Loading stores only a clip's
 * length, and each voice carries a position that update() moves forward by the frame time until
 * the clip's end, so code waiting for a sound sees it finish. Clip ids are the index in lengths_
 * plus one, and a negative length marks a clip that failed to load or was unloaded. Music lives
 * apart from the voices, in music_, but advances by the same rule.
 */
#include "engine/audio/SilentAudio.h"

#include <algorithm>
#include <cmath>

#include "ClipLength.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

float clamp_volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

// Frame times arrive as floats; a voice this close to its clip's end has ended.
double end_slack(double length) { return 1e-6 * std::max(1.0, length); }

}  // namespace

SilentAudio::SilentAudio() { voices_.reserve(32); }

AudioClipId SilentAudio::load(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().string();
  if (const auto it = by_path_.find(key); it != by_path_.end()) {
    return lengths_[it->second - 1] < 0.0f ? 0 : it->second;  // a failed file is reported once
  }
  std::string error;
  const auto length = audio_detail::clip_file_length(file, error);
  // Failures are stored as -1 so that the path keeps an id, and a later load of it returns 0
  // without reading the file again.
  lengths_.push_back(length.value_or(-1.0f));
  const auto id = static_cast<AudioClipId>(lengths_.size());
  by_path_.emplace(key, id);
  if (!length) {
    log::errorf("Audio: cannot load \"{}\": {}", file.string(), error);
    return 0;
  }
  return id;
}

float SilentAudio::clip_length(AudioClipId clip) const {
  if (clip == 0 || clip > lengths_.size()) return 0.0f;
  return std::max(lengths_[clip - 1], 0.0f);
}

void SilentAudio::unload(AudioClipId clip) {
  if (clip == 0 || clip > lengths_.size() || lengths_[clip - 1] < 0.0f) return;
  // The slot stays so that other ids keep their meaning; the path is forgotten, so loading the
  // file again gives a new id.
  lengths_[clip - 1] = -1.0f;  // plays nothing from now on
  std::erase_if(by_path_, [&](const auto& entry) { return entry.second == clip; });
  std::erase_if(voices_, [&](const Voice& v) { return v.clip == clip; });
  if (music_.clip == clip) music_ = Voice{};
}

VoiceId SilentAudio::play(AudioClipId clip, bool loop, float volume) {
  if (clip == 0 || clip > lengths_.size() || lengths_[clip - 1] < 0.0f) return 0;
  // Music is not counted against this limit.
  if (voices_.size() >= static_cast<std::size_t>(kMaxVoices)) {
    log::warningf("Audio: {} voices are already playing; another is not started", kMaxVoices);
    return 0;
  }
  Voice v;
  v.id = next_voice_++;
  v.clip = clip;
  v.length = lengths_[clip - 1];
  v.loop = loop;
  v.volume = clamp_volume(volume);
  // The caller still gets a non-zero id, but find() knows no such voice, so is_playing() is false
  // at once.
  if (v.length > 0.0f) voices_.push_back(v);  // an empty clip is over as soon as it starts
  return v.id;
}

const SilentAudio::Voice* SilentAudio::find(VoiceId id) const {
  if (id == 0) return nullptr;
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

SilentAudio::Voice* SilentAudio::find(VoiceId id) {
  // The const overload does the search; the const can be cast away because this object is not
  // const here.
  return const_cast<Voice*>(static_cast<const SilentAudio*>(this)->find(id));
}

void SilentAudio::stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void SilentAudio::pause(VoiceId voice) {
  if (Voice* v = find(voice)) v->paused = true;
}

void SilentAudio::unpause(VoiceId voice) {
  if (Voice* v = find(voice)) v->paused = false;
}

bool SilentAudio::is_playing(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && !v->paused;
}

bool SilentAudio::is_paused(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && v->paused;
}

void SilentAudio::set_volume(VoiceId voice, float volume) {
  if (Voice* v = find(voice)) v->volume = clamp_volume(volume);
}

float SilentAudio::volume(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->volume : 0.0f;
}

void SilentAudio::play_music(AudioClipId clip, bool loop, float volume) {
  music_ = Voice{};
  // Unlike play(), a clip of length 0 is refused here as well, so music_ stays empty and
  // music_playing() false.
  if (clip == 0 || clip > lengths_.size() || lengths_[clip - 1] <= 0.0f) return;
  music_.id = next_voice_++;
  music_.clip = clip;
  music_.length = lengths_[clip - 1];
  music_.loop = loop;
  music_.volume = clamp_volume(volume);
}

void SilentAudio::stop_music() { music_ = Voice{}; }

bool SilentAudio::music_playing() const { return music_.id != 0; }

void SilentAudio::set_music_volume(float volume) { music_.volume = clamp_volume(volume); }

bool SilentAudio::advance(Voice& v, float dt) {
  if (v.paused) return true;
  v.position += dt;
  if (v.position < v.length - end_slack(v.length)) return true;
  if (!v.loop) return false;
  v.position = std::fmod(v.position, static_cast<double>(v.length));
  // A position just short of the end, such as 1.9999999 of 2, is unchanged by fmod, so the new
  // round is started at 0 by hand.
  if (v.position >= v.length - end_slack(v.length)) v.position = 0.0;
  return true;
}

void SilentAudio::update(float unscaled_dt) {
  // Written as !(x > 0) so that a NaN is refused too. An infinite step would turn a looped
  // position into NaN. The global pause stops time for all voices and leaves their own paused
  // flags alone.
  if (global_pause_ || !(unscaled_dt > 0.0f) || !std::isfinite(unscaled_dt)) return;
  std::erase_if(voices_, [&](Voice& v) { return !advance(v, unscaled_dt); });
  if (music_.id != 0 && !advance(music_, unscaled_dt)) music_ = Voice{};
}

}  // namespace engine
