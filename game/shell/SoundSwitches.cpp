#include "game/shell/SoundSwitches.h"

#include <unordered_set>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/BgSoundScript.h"

namespace game {

namespace {

// Sources the switches muted (component ids), so that a source muted by its scene stays muted.
std::unordered_set<std::uint64_t>& muted_by_switch() {
  static engine::PerRuntime<std::unordered_set<std::uint64_t>> ids;
  return *ids;
}

bool is_music(const engine::AudioSource& source) {
  const engine::SceneObject& o = source.object();
  return o.get_component<BgSoundScript>() || o.get_component<BgSoundController>();
}

void apply() {
  const bool music = music_switched_on(), sounds = sounds_switched_on();
  // The engine silences every voice when sounds go off; the music, if still on, is given back.
  const bool sounds_went_off = engine::sounds_enabled() && !sounds;
  engine::set_music_enabled(music);
  engine::set_sounds_enabled(sounds);
  auto& muted = muted_by_switch();
  for (engine::AudioSource* source : engine::SceneObject::find_objects_of_type<engine::AudioSource>()) {
    const bool music_source = is_music(*source);
    const bool silent = !(music_source ? music : sounds);
    const std::uint64_t id = source->id();
    if (silent) {
      if (!source->mute) {
        source->set_mute(true);
        muted.insert(id);
      }
    } else if (muted.erase(id)) {
      source->set_mute(false);
    } else if (sounds_went_off && music_source) {
      source->set_volume(source->volume);
    }
  }
}

}  // namespace

bool music_switched_on() { return engine::Settings::get_int(music_on_key, 1) != 0; }
bool sounds_switched_on() { return engine::Settings::get_int(sounds_on_key, 1) != 0; }

void switch_music(bool on) {
  engine::Settings::set_int(music_on_key, on ? 1 : 0);
  apply();
}

void switch_sounds(bool on) {
  engine::Settings::set_int(sounds_on_key, on ? 1 : 0);
  apply();
}

void install_sound_switches() {
  static engine::PerRuntime<bool> installed;  // the hook belongs to each runtime's world
  if (*installed) return;
  installed = true;
  engine::World::get().add_hook(engine::Phase::late, "sound switches", [] { apply(); });
}

}  // namespace game
