#pragma once
// The grown-ups' music and sound switches: stored in the settings ("MusicOn", "SoundsOn", 1 by
// default), handed to the engine and applied to the game's sound sources every frame, so a
// change takes effect at once and a stored "off" holds from the first frame of every start.
// The music is the source of the persistent music player (BgSoundScript / BgSoundController);
// every other source is a sound effect. Only sources the switches muted are unmuted again.

namespace game {

inline constexpr const char* music_on_key = "MusicOn";
inline constexpr const char* sounds_on_key = "SoundsOn";

bool music_switched_on();
bool sounds_switched_on();
void switch_music(bool on);
void switch_sounds(bool on);

// Installs the frame hook that applies the switches (once per runtime; safe to call again).
void install_sound_switches();

}  // namespace game
