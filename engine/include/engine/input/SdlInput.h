#pragma once
// SDL's mouse, touch, key, window and application events as input events.

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

struct SdlInputMapping {
  // Mouse event coordinates (window units, y down) to logical pixels, y up.
  std::function<glm::vec2(glm::vec2 mouse)> mouse_to_logical;
  // Finger coordinates (0..1 across the window, y down) to logical pixels, y up; this is where
  // letterbox bars are taken out.
  std::function<glm::vec2(glm::vec2 normalised)> touch_to_logical;
};

// The input events for one SDL event, appended to `out`. Mouse events that SDL makes up from
// touches, and touches it makes up from the mouse, give none: each press arrives once.
void translate_sdl_event(const SDL_Event& event, const SdlInputMapping& mapping, std::vector<InputEvent>& out);

// Polls every pending SDL event into Input's queue (windowed runs, once a frame).
void pump_sdl_events(const SdlInputMapping& mapping);

// Lower-case key name of an SDL key code ("escape" for Escape and the Android back key); empty when unnamed.
std::string key_name(int sdl_keycode);

}  // namespace engine
