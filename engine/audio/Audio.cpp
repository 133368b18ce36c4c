#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>

#include <SDL.h>
#include <unordered_map>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<AudioBackend> backend;
  std::uint64_t generation = 0;  // bumped with every new backend; stale clips tell by it
  // Bumped when init or shutdown replace the backend: voice handles of an older session are stale.
  // The device taking over from the silent backend while it opened keeps the session.
  std::uint64_t session = 0;
  std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips;
  // Every voice handed out that may still sound. Handles carry our own ids, so that a voice keeps
  // its handle when it moves to the device that opened after it started.
  struct Sounding {
    VoiceId id;                             // the handle's
    VoiceId voice;                          // the backend's
    std::shared_ptr<const SoundClip> clip;  // keeps the clip loaded while its voice sounds
    bool loop = false;
    float volume = 1.0f;
  };
  std::vector<Sounding> sounding;
  VoiceId next_id = 1;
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
    std::function<std::unique_ptr<AudioBackend>()> open;
    std::unique_ptr<AudioBackend> result;
    // Files of the clips loaded meanwhile: the worker decodes them for the device too, so that the
    // switch to it does not stall a frame.
    std::mutex wanted_mutex;
    std::vector<std::filesystem::path> wanted;
    std::size_t loaded = 0;  // of `wanted`, by the worker
  } opening;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The worker writes into `opening` until it ends: it must be done before this goes.
  ~State() {
    if (opening.thread) SDL_WaitThread(opening.thread, nullptr);
  }
};

// Sources are destroyed before the runtime drops it, so their last stops still find it.
constinit PerRuntime<State> state_value;

State& state() {
  return *state_value;
}

// Swaps the backend; `keep_voices` off, every voice handle goes stale.
void replace_backend(std::unique_ptr<AudioBackend> next, bool keep_voices = false) {
  State& s = state();
  if (!keep_voices) {
    s.sounding.clear();
    ++s.session;
  }
  s.music.reset();
  s.clips.clear();
  s.backend.reset();  // the old device closes before a new one opens
  s.backend = std::move(next);
  ++s.generation;
  s.backend->set_global_pause(s.paused);
}

State::Sounding* find(VoiceHandle v) {
  State& s = state();
  if (v.id == 0 || v.backend != s.session || !s.backend) return nullptr;
  for (State::Sounding& e : s.sounding) {
    if (e.id == v.id) return &e;
  }
  return nullptr;
}

}  // namespace

namespace {

int open_device_thread(void* data) {
  auto* o = static_cast<State::Opening*>(data);
  if (!o->result) o->result = o->open();  // a second run only loads what was wanted since
  // The device is the worker's alone until `done`.
  while (o->result) {
    std::filesystem::path file;
    {
      std::lock_guard lock(o->wanted_mutex);
      if (o->loaded >= o->wanted.size()) break;
      file = o->wanted[o->loaded];
    }
    o->result->load(file);
    ++o->loaded;
  }
  o->done = true;
  return 0;
}

// What sounded on the silent backend while the device opened starts again on the device: voices
// still within their clip (looping ones always), paused ones held, and the music.
void carry_over(std::unique_ptr<AudioBackend> device) {
  State& s = state();
  AudioBackend& before = *s.backend;
  struct Carried {
    State::Sounding voice;
    bool paused;
  };
  std::vector<Carried> carried;
  for (const State::Sounding& v : s.sounding) {
    if (before.is_playing(v.voice) || before.is_paused(v.voice)) carried.push_back({v, before.is_paused(v.voice)});
  }
  const std::string music = s.music && before.music_playing() ? s.music->path : std::string();
  s.sounding.clear();
  replace_backend(std::move(device), true);
  log::info("Audio: playing through the sound device");
  AudioBackend& after = *s.backend;
  for (Carried& c : carried) {
    std::shared_ptr<const SoundClip> clip = Audio::clip(c.voice.clip->path);  // loaded again on the device
    if (!clip) continue;
    c.voice.voice = after.play(clip->id, c.voice.loop, c.voice.volume);
    if (c.voice.voice == 0) continue;
    if (c.paused) after.pause(c.voice.voice);
    log::debugf("Audio: {} goes on through the sound device", clip->path);
    c.voice.clip = std::move(clip);
    s.sounding.push_back(std::move(c.voice));
  }
  if (!music.empty()) Audio::play_music(music, s.music_loop, s.music_volume);
}

void finish_opening(bool wait) {
  State& s = state();
  if (s.opening.thread) {
    if (!wait && !s.opening.done) return;
    SDL_WaitThread(s.opening.thread, nullptr);
    s.opening.thread = nullptr;
    // Clips asked for after the worker caught up are decoded there too before the switch.
    bool more = false;
    if (!wait && s.opening.result) {
      std::lock_guard lock(s.opening.wanted_mutex);
      more = s.opening.loaded < s.opening.wanted.size();
    }
    if (more) {
      s.opening.done = false;
      s.opening.thread = SDL_CreateThread(open_device_thread, "audio-open", &s.opening);
      if (s.opening.thread) return;
      s.opening.done = true;  // no thread: the switch loads them
    }
  }
  std::unique_ptr<AudioBackend> opened = std::move(s.opening.result);
  if (!opened) return;  // the worker logged why; the silent backend stays
  carry_over(std::move(opened));
}

}  // namespace

void Audio::init(bool headless) {
  if (headless) {
    finish_opening(true);
    replace_backend(std::make_unique<SilentAudio>());  // the device closes before a new one opens
    replace_backend(create_audio_backend(true));
    log::infof("Audio: {}", state().backend->audible() ? "playing through the sound device" : "silent");
    return;
  }
  init_device([] { return create_audio_backend(false, false); });
}

void Audio::init_device(std::function<std::unique_ptr<AudioBackend>()> open_device) {
  finish_opening(true);
  replace_backend(std::make_unique<SilentAudio>());
  log::info("Audio: opening the sound device");
  State::Opening& o = state().opening;
  o.done = false;
  o.result.reset();
  o.wanted.clear();
  o.loaded = 0;
  o.open = std::move(open_device);
  o.thread = SDL_CreateThread(open_device_thread, "audio-open", &o);
  if (!o.thread) {  // no thread: open it here
    log::warningf("Audio: no thread to open the sound device on ({})", SDL_GetError());
    o.result = o.open();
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
  const std::filesystem::path file = Project::content_root() / content_path;
  const AudioClipId id = b.load(file);  // logs a failure itself
  if (id == 0) return nullptr;
  if (s.opening.thread) {
    std::lock_guard lock(s.opening.wanted_mutex);
    s.opening.wanted.push_back(file);
  }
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
  const VoiceId voice = b.play(clip->id, loop, volume);
  if (voice == 0) return {};
  const VoiceId id = s.next_id++;
  s.sounding.push_back({id, voice, clip, loop, volume});
  log::debugf("Audio: {} starts{}", clip->path, loop ? ", looping" : "");
  return {id, s.session};
}

void Audio::stop(VoiceHandle v) {
  if (const State::Sounding* e = find(v)) {
    state().backend->stop(e->voice);
    std::erase_if(state().sounding, [&](const State::Sounding& s) { return s.id == v.id; });
  }
}

void Audio::pause(VoiceHandle v) {
  if (const State::Sounding* e = find(v)) state().backend->pause(e->voice);
}

void Audio::unpause(VoiceHandle v) {
  if (const State::Sounding* e = find(v)) state().backend->unpause(e->voice);
}

bool Audio::is_playing(VoiceHandle v) {
  const State::Sounding* e = find(v);
  return e && state().backend->is_playing(e->voice);
}

bool Audio::is_paused(VoiceHandle v) {
  const State::Sounding* e = find(v);
  return e && state().backend->is_paused(e->voice);
}

void Audio::set_volume(VoiceHandle v, float volume) {
  if (State::Sounding* e = find(v)) {
    e->volume = volume;
    state().backend->set_volume(e->voice, volume);
  }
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
constinit PerRuntime<Switches> switches_value;

Switches& switches() {
  return *switches_value;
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
