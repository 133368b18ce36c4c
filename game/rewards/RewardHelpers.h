#pragma once
// Small helpers shared by the star and achievement behaviours.

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

// A number in its shortest decimal form: 50, 12.5, 0.1 (never exponent notation, never "-0").
std::string short_number(float value);

// Plays the audio source on the active object named `name`; logs a warning when there is none.
void play_sound_named(std::string_view name);

// Enables or disables the button on `object`; logs a warning when it has none.
void set_button_enabled(engine::SceneObject& object, bool on);

}  // namespace game
