/*
 * Plays clips through SDL_mixer, calling it by way of a table of functions filled when the library
 * is loaded. open() brings up SDL audio and the device before it constructs the object, and the
 * destructor takes them down again in reverse. load() hands out clip ids that are positions in
 * clips_ plus one; play() puts a clip on a free channel and returns a voice id, which channel_of()
 * turns back into a channel for the later calls. channels_ mirrors the mixer's own channels index
 * by index, with channel 0 kept for the music.
 */
#include "engine/audio/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/platform/DynamicLibrary.h"

// SDL_mixer (and the decoders and synthesisers it links) is opened by name when the device is,
// which happens on the audio-open thread, never before the first frame. SDL itself is linked: the
// mixer binds to the process's SDL.

namespace engine {
namespace {

// One list feeds both the table's slots and the binder, so a function added here gets both and the
// two cannot drift apart. A mixer function missing from the list cannot be called through mix().
#define PLAYROOMS_MIXER_FUNCTIONS(X)                                                                  \
  X(0, Mix_Init) X(0, Mix_Quit) X(0, Mix_OpenAudio) X(0, Mix_CloseAudio) X(0, Mix_QuerySpec)          \
  X(0, Mix_AllocateChannels) X(0, Mix_ReserveChannels) X(0, Mix_LoadWAV_RW) X(0, Mix_FreeChunk)       \
  X(0, Mix_PlayChannel) X(0, Mix_HaltChannel) X(0, Mix_Playing) X(0, Mix_GetChunk) X(0, Mix_Volume) \
  X(0, Mix_Pause) X(0, Mix_Resume)

struct MixerApi {
  PLAYROOMS_MIXER_FUNCTIONS(ENGINE_LIBRARY_SLOT)
};

void bind_mixer(platform::SymbolBinder& binder, MixerApi& api) { PLAYROOMS_MIXER_FUNCTIONS(ENGINE_LIBRARY_BIND) }

platform::OptionalApi<MixerApi>& mixer_library() {
  // A library opened once for the process, as the loader keeps it mapped until exit.
  static auto* lib = new platform::OptionalApi<MixerApi>(
      "Audio", "playing silently", platform::library_names(MixerAudio::optional_libraries()), &bind_mixer);
  return *lib;
}

// The table of an open mixer; only used while one is (open() loaded it).
const MixerApi& mix() { return *mixer_library().get(); }

constexpr int kStartChannels = 32;  // channel 0 included, which the music keeps
// Process-wide like the device itself: SDL_mixer has one open device per process, whichever
// runtime opened it.
bool g_open = false;

int mixer_volume(float v) {
  const float clamped = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
  return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

}  // namespace

bool MixerAudio::available() { return mixer_library().available(); }

// SDL_mixer's SONAME is "libSDL2_mixer-<major>.0.so.0" for every release of a major version.
std::vector<std::vector<std::string>> MixerAudio::optional_libraries() {
  return {{"libSDL2_mixer-" ENGINE_LIBRARY_TEXT(SDL_MIXER_MAJOR_VERSION) ".0.so.0"}};
}

std::unique_ptr<MixerAudio> MixerAudio::open() {
  if (!available()) return nullptr;  // its loader has said why
  // Checked before SDL is touched, so a refused second open leaves the running mixer as it was.
  if (g_open) {
    log::warning("Audio: the sound device is already open; a second mixer is not opened");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warningf("Audio: no sound device ({}); playing silently", SDL_GetError());
    return nullptr;
  }
  // Mix_Init returns the formats that are ready, so the Ogg bit is tested rather than a zero
  // result. Lacking Ogg is not fatal.
  if ((mix().Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    log::warningf("Audio: Ogg sound is not available ({}); WAV still plays", SDL_GetError());
  }
  if (mix().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::warningf("Audio: the sound device cannot be opened ({}); playing silently", SDL_GetError());
    // Undoes the two steps that did succeed, as no object will exist whose destructor could do it.
    mix().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with other values than those requested, so the real format is asked
  // for. 44100 Hz, 2 channels and 16-bit samples give 44100 * 2 * 2 = 176400 bytes per second.
  mix().Mix_QuerySpec(&frequency, &format, &channels);
  g_open = true;
  mix().Mix_AllocateChannels(kStartChannels);
  // Keeps channel 0 out of the search that Mix_PlayChannel(-1) makes, so a sound effect cannot
  // take the music's channel.
  mix().Mix_ReserveChannels(1);
  return std::unique_ptr<MixerAudio>(new MixerAudio(frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8)));
}

MixerAudio::MixerAudio(int bytes_per_second) : channels_(kStartChannels), bytes_per_second_(bytes_per_second) {}

// Channels are halted before their chunks are freed, and chunks are freed while the mixer is still
// open. g_open is cleared last, after which open() can succeed again.
MixerAudio::~MixerAudio() {
  mix().Mix_HaltChannel(-1);
  for (Clip& c : clips_) {
    if (c.chunk) mix().Mix_FreeChunk(c.chunk);
  }
  mix().Mix_CloseAudio();
  mix().Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

// Returns the existing id when the normalized path was loaded before, so "a/../b.wav" and "b.wav"
// share one clip. A failure also takes a slot, with a null chunk, which is how later calls know to
// return 0 without trying again.
AudioClipId MixerAudio::load(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().string();
  if (const auto it = by_path_.find(key); it != by_path_.end()) {
    return clips_[it->second - 1].chunk ? it->second : 0;  // a failed file is reported once
  }
  Clip clip;
  if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
    clip.chunk = mix().Mix_LoadWAV_RW(rw, 1);  // closes rw
  }
  if (clip.chunk && bytes_per_second_ > 0) {
    // The mixer converts a chunk to the device format on loading, so bytes divided by the device
    // rate give seconds: 352800 / 176400 = 2.0.
    clip.length = static_cast<float>(static_cast<double>(clip.chunk->alen) / bytes_per_second_);
  }
  clips_.push_back(clip);
  const auto id = static_cast<AudioClipId>(clips_.size());
  by_path_.emplace(key, id);
  if (!clip.chunk) {
    log::errorf("Audio: cannot load \"{}\": {}", file.string(), SDL_GetError());
    return 0;
  }
  return id;
}

float MixerAudio::clip_length(AudioClipId clip) const {
  if (clip == 0 || clip > clips_.size()) return 0.0f;
  return clips_[clip - 1].length;
}

// Empties the slot but keeps it in clips_, because removing it would shift the ids of later clips.
// The path is forgotten too, so loading the file again reads it anew under a new id. The halting
// loop starts at channel 0 and therefore stops music that uses this clip.
void MixerAudio::unload(AudioClipId clip) {
  if (clip == 0 || clip > clips_.size() || !clips_[clip - 1].chunk) return;
  Mix_Chunk* chunk = clips_[clip - 1].chunk;
  // The mixer must not read a freed chunk: halt every channel that plays it first.
  for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
    const int c = static_cast<int>(ch);
    if (mix().Mix_Playing(c) && mix().Mix_GetChunk(c) == chunk) {
      mix().Mix_HaltChannel(c);
      channels_[ch] = Channel{};
    }
  }
  mix().Mix_FreeChunk(chunk);
  clips_[clip - 1] = Clip{};
  std::erase_if(by_path_, [&](const auto& entry) { return entry.second == clip; });
}

// Returns -1 once a voice has ended: its entry stays in channels_ until the channel is reused, so
// the mixer is asked as well. A paused channel still counts as playing there. The search starts at
// 1, which keeps the music out of reach of the voice calls.
int MixerAudio::channel_of(VoiceId voice) const {
  if (voice == 0) return -1;
  for (std::size_t ch = 1; ch < channels_.size(); ++ch) {
    if (channels_[ch].voice == voice) return mix().Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  }
  return -1;
}

// Doubles the channels up to kMaxVoices + 1, the extra one being the music's: 32, then 64, and so
// on. False means no growth, which ends the retry loop in play().
bool MixerAudio::grow_channels() {
  const int now = static_cast<int>(channels_.size());
  if (now >= kMaxVoices + 1) return false;
  const int wanted = std::min(now * 2, kMaxVoices + 1);
  mix().Mix_AllocateChannels(wanted);
  // An argument of -1 changes nothing and returns the current count, so channels_ follows what the
  // mixer really has.
  channels_.resize(static_cast<std::size_t>(mix().Mix_AllocateChannels(-1)));
  return static_cast<int>(channels_.size()) > now;
}

VoiceId MixerAudio::play(AudioClipId clip, bool loop, float volume) {
  if (clip == 0 || clip > clips_.size() || !clips_[clip - 1].chunk) return 0;
  Mix_Chunk* chunk = clips_[clip - 1].chunk;
  int ch = mix().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  while (ch < 0 && grow_channels()) ch = mix().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) {
    log::warningf("Audio: a sound could not start ({})", SDL_GetError());
    return 0;
  }
  // A channel keeps its volume from the sound before, so it is set on each start.
  mix().Mix_Volume(ch, mixer_volume(volume));
  if (global_pause_) mix().Mix_Pause(ch);  // held with everything else until the pause is lifted
  // Overwrites the entry of the finished voice. Ids count up, so an old id does not match the new
  // sound on the same channel.
  channels_[static_cast<std::size_t>(ch)] = Channel{next_voice_, false};
  return next_voice_++;
}

void MixerAudio::stop(VoiceId voice) {
  const int ch = channel_of(voice);
  if (ch < 0) return;
  mix().Mix_HaltChannel(ch);
  channels_[static_cast<std::size_t>(ch)] = Channel{};
}

void MixerAudio::pause(VoiceId voice) {
  const int ch = channel_of(voice);
  if (ch < 0) return;
  channels_[static_cast<std::size_t>(ch)].paused = true;
  mix().Mix_Pause(ch);
}

void MixerAudio::unpause(VoiceId voice) {
  const int ch = channel_of(voice);
  if (ch < 0) return;
  channels_[static_cast<std::size_t>(ch)].paused = false;
  // Under a global pause only the flag changes; set_global_pause(false) then resumes the channel.
  if (!global_pause_) mix().Mix_Resume(ch);
}

bool MixerAudio::is_playing(VoiceId voice) const {
  const int ch = channel_of(voice);
  return ch >= 0 && !channels_[static_cast<std::size_t>(ch)].paused;
}

bool MixerAudio::is_paused(VoiceId voice) const {
  const int ch = channel_of(voice);
  return ch >= 0 && channels_[static_cast<std::size_t>(ch)].paused;
}

void MixerAudio::set_volume(VoiceId voice, float volume) {
  const int ch = channel_of(voice);
  if (ch >= 0) mix().Mix_Volume(ch, mixer_volume(volume));
}

void MixerAudio::set_global_pause(bool paused) {
  if (paused == global_pause_) return;
  global_pause_ = paused;
  if (paused) {
    mix().Mix_Pause(-1);
    return;
  }
  // Voices paused on their own stay paused; a plain resume of all channels would start them too.
  for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
    if (!channels_[ch].paused) mix().Mix_Resume(static_cast<int>(ch));
  }
}

void MixerAudio::play_music(AudioClipId clip, bool loop, float volume) {
  // Runs before the clip is checked, so an invalid clip or 0 leaves silence rather than the old
  // music.
  stop_music();
  if (clip == 0 || clip > clips_.size() || !clips_[clip - 1].chunk) return;
  if (mix().Mix_PlayChannel(0, clips_[clip - 1].chunk, loop ? -1 : 0) < 0) {
    log::warningf("Audio: the music could not start ({})", SDL_GetError());
    return;
  }
  mix().Mix_Volume(0, mixer_volume(volume));
  if (global_pause_) mix().Mix_Pause(0);
  channels_[0] = Channel{next_voice_++, false};
}

void MixerAudio::stop_music() {
  mix().Mix_HaltChannel(0);
  channels_[0] = Channel{};
}

// The voice id alone is not enough, since it stays set after unlooped music has run out.
bool MixerAudio::music_playing() const { return channels_[0].voice != 0 && mix().Mix_Playing(0); }

void MixerAudio::set_music_volume(float volume) { mix().Mix_Volume(0, mixer_volume(volume)); }

void MixerAudio::update(float /*unscaled_dt*/) {
  // The mixer plays on its own thread; nothing to advance here.
}

}  // namespace engine
