#pragma once
// Grown-up prompts ("Enjoying Playrooms?", the rating panel) come one at a time and never over a
// full-screen ad or straight after one: a prompt that falls due waits for a calm moment of its
// scene, when no panel is open and no full-screen ad has been on screen for a little while. A
// scene left before that moment skips the prompt.

#include <functional>

#include "engine/core/Routine.h"

namespace game {

inline constexpr double prompt_calm_seconds = 2.0;

// True when nothing is over the scene now: no open panel, no full-screen ad.
bool scene_is_calm();
// Ends once the scene has been calm for prompt_calm_seconds in a row (game time), then runs `show`.
engine::Routine<> show_when_calm(std::function<void()> show);

}  // namespace game
