#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>

#include <SDL.h>
#include <unordered_map>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<AudioBackend> backend;
  std::uint64_t generation = 0;  // bumped with every new backend; stale clips and voices tell by it
  std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips;
  struct Sounding {
    VoiceId voice;
    std::shared_ptr<const SoundClip> clip;  // keeps the clip loaded while its voice sounds
  };
  std::vector<Sounding> sounding;
  std::shared_ptr<const SoundClip> music;
  bool music_loop = true;
  float music_volume = 1.0f;
  bool paused = false;
  // The sound device opening on a worker: frames (and the first one) do not wait for it, and a
  // device that fails to open costs nothing visible. The silent backend plays until it is there.
  // An SDL thread, not a std::thread: SDL frees its per-thread state when its own threads end.
  struct Opening {
    SDL_Thread* thread = nullptr;
    std::atomic<bool> done{false};
    std::unique_ptr<AudioBackend> result;
  } opening;
};

// Never freed: sources destroyed during exit may still stop their voices.
State& state() {
  static auto* s = new State();
  return *s;
}

void replace_backend(std::unique_ptr<AudioBackend> next) {
  State& s = state();
  s.sounding.clear();
  s.music.reset();
  s.clips.clear();
  s.backend.reset();  // the old device closes before a new one opens
  s.backend = std::move(next);
  ++s.generation;
  s.backend->set_global_pause(s.paused);
}

bool current(VoiceHandle v) { return v.id != 0 && v.backend == state().generation && state().backend; }

}  // namespace

namespace {

int open_device(void* data) {
  auto* o = static_cast<State::Opening*>(data);
  o->result = create_audio_backend(false, false);
  o->done = true;
  return 0;
}

void finish_opening(bool wait) {
  State& s = state();
  if (s.opening.thread) {
    if (!wait && !s.opening.done) return;
    SDL_WaitThread(s.opening.thread, nullptr);
    s.opening.thread = nullptr;
  }
  std::unique_ptr<AudioBackend> opened = std::move(s.opening.result);
  if (!opened) return;  // the worker logged why; the silent backend stays
  // Music asked for while the device was opening carries on through it.
  const std::string music = s.music && s.backend->music_playing() ? s.music->path : std::string();
  replace_backend(std::move(opened));
  log::info("Audio: playing through the sound device");
  if (!music.empty()) Audio::play_music(music, s.music_loop, s.music_volume);
}

}  // namespace

void Audio::init(bool headless) {
  finish_opening(true);
  // The device closes before a new one opens.
  replace_backend(std::make_unique<SilentAudio>());
  if (headless) {
    replace_backend(create_audio_backend(true));
    log::infof("Audio: {}", state().backend->audible() ? "playing through the sound device" : "silent");
    return;
  }
  log::info("Audio: opening the sound device");
  State::Opening& o = state().opening;
  o.done = false;
  o.result.reset();
  o.thread = SDL_CreateThread(open_device, "audio-open", &o);
  if (!o.thread) {  // no thread: open it here
    log::warningf("Audio: no thread to open the sound device on ({})", SDL_GetError());
    o.result = create_audio_backend(false, false);
    o.done = true;
    finish_opening(true);
  }
}

bool Audio::opening() { return state().opening.thread != nullptr; }

void Audio::wait_until_open() { finish_opening(true); }

void Audio::shutdown() {
  finish_opening(true);
  State& s = state();
  if (!s.backend) return;
  replace_backend(std::make_unique<SilentAudio>());
}

AudioBackend& Audio::backend() {
  State& s = state();
  if (!s.backend) replace_backend(std::make_unique<SilentAudio>());
  return *s.backend;
}

bool Audio::audible() { return backend().audible(); }

std::shared_ptr<const SoundClip> Audio::clip(std::string_view content_path) {
  std::string error;
  if (!check_content_path(content_path, error)) {
    log::errorf("Audio: sound \"{}\": {}", content_path, error);
    return nullptr;
  }
  AudioBackend& b = backend();
  State& s = state();
  const std::string key(content_path);
  if (const auto it = s.clips.find(key); it != s.clips.end()) return it->second;
  const AudioClipId id = b.load(Project::content_root() / content_path);  // logs a failure itself
  if (id == 0) return nullptr;
  auto clip = std::make_shared<const SoundClip>(SoundClip{key, id, b.clip_length(id), s.generation});
  s.clips.emplace(key, clip);
  return clip;
}

void Audio::release_unused() {
  State& s = state();
  if (!s.backend) return;
  std::erase_if(s.clips, [&](const auto& entry) {
    if (entry.second.use_count() != 1) return false;
    s.backend->unload(entry.second->id);
    return true;
  });
}

std::size_t Audio::cached_clip_count() { return state().clips.size(); }

VoiceHandle Audio::play(std::shared_ptr<const SoundClip>& clip, bool loop, float volume) {
  if (!clip) return {};
  AudioBackend& b = backend();
  State& s = state();
  if (clip->backend != s.generation) {
    clip = Audio::clip(clip->path);
    if (!clip) return {};
  }
  const VoiceId id = b.play(clip->id, loop, volume);
  if (id == 0) return {};
  s.sounding.push_back({id, clip});
  return {id, s.generation};
}

void Audio::stop(VoiceHandle v) {
  if (current(v)) state().backend->stop(v.id);
}

void Audio::pause(VoiceHandle v) {
  if (current(v)) state().backend->pause(v.id);
}

void Audio::unpause(VoiceHandle v) {
  if (current(v)) state().backend->unpause(v.id);
}

bool Audio::is_playing(VoiceHandle v) { return current(v) && state().backend->is_playing(v.id); }

bool Audio::is_paused(VoiceHandle v) { return current(v) && state().backend->is_paused(v.id); }

void Audio::set_volume(VoiceHandle v, float volume) {
  if (current(v)) state().backend->set_volume(v.id, volume);
}

void Audio::set_paused(bool paused) {
  state().paused = paused;
  backend().set_global_pause(paused);
}

bool Audio::paused() { return state().paused; }

void Audio::play_music(std::string_view content_path, bool loop, float volume) {
  AudioBackend& b = backend();
  std::shared_ptr<const SoundClip> c = clip(content_path);
  state().music = c;
  state().music_loop = loop;
  state().music_volume = volume;
  if (!c) {
    b.stop_music();
    return;
  }
  b.play_music(c->id, loop, volume);
}

void Audio::stop_music() {
  backend().stop_music();
  state().music.reset();
}

bool Audio::music_playing() { return backend().music_playing(); }

void Audio::set_music_volume(float volume) {
  state().music_volume = volume;
  backend().set_music_volume(volume);
}

void Audio::update(float unscaled_dt) {
  finish_opening(false);
  AudioBackend& b = backend();
  b.update(unscaled_dt);
  std::erase_if(state().sounding,
                [&](const State::Sounding& v) { return !b.is_playing(v.voice) && !b.is_paused(v.voice); });
}

bool FieldTraits<SoundAsset>::read(const Json& j, SoundAsset& v, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    v.path.clear();
    return true;
  }
  if (!j.is_string()) {
    err = "expected the content path of a sound, such as \"sounds/door.wav\"";
    return false;
  }
  const std::string path = j.get<std::string>();
  if (!path.empty() && !ctx.check_asset(path, err)) return false;
  v.path = path;
  return true;
}

namespace {
struct Switches {
  bool music = true, sounds = true;
};
Switches& switches() {
  static Switches s;
  return s;
}
}  // namespace

void set_music_enabled(bool on) {
  if (switches().music == on) return;
  switches().music = on;
  Audio::backend().set_music_volume(on ? state().music_volume : 0.0f);
}

void set_sounds_enabled(bool on) {
  if (switches().sounds == on) return;
  switches().sounds = on;
  if (!on)
    for (const auto& v : state().sounding) Audio::backend().set_volume(v.voice, 0.0f);
}

bool music_enabled() { return switches().music; }
bool sounds_enabled() { return switches().sounds; }

}  // namespace engine
