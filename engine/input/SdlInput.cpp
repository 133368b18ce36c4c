/*
 * Translates SDL events into the engine's InputEvents and queues them. pump_sdl_events empties
 * SDL's queue, translate_sdl_event turns each event into at most one InputEvent, and Input::inject
 * appends the results in arrival order. Nothing changes for callers until Input::process_events
 * runs, so pump before it for a frame to see the newest input.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <SDL.h>

namespace engine {

// Android's back key and Escape share one name, so callers handle both alike. SDL gives an empty
// name for keys it does not know.
std::string key_name(int sdl_keycode) {
  if (sdl_keycode == SDLK_AC_BACK || sdl_keycode == SDLK_ESCAPE) return "escape";
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdl_keycode));
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII key names can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

void translate_sdl_event(const SDL_Event& e, const SdlInputMapping& map, std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  const auto mouse_point = [&](int x, int y) {
    const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
    return map.mouse_to_logical ? map.mouse_to_logical(p) : p;
  };
  // SDL reports finger positions as fractions from 0 to 1 of the window, unlike the mouse's window
  // coordinates, hence the separate mapping.
  const auto touch_point = [&](float x, float y) {
    const glm::vec2 p(x, y);
    return map.touch_to_logical ? map.touch_to_logical(p) : p;
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // already seen as a touch
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      // Further buttons, such as the side ones, are dropped.
      if (button < 0) return;
      out.push_back(InputEvent::pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::pointer_down : T::pointer_up,
                                        PointerSource::mouse, button, mouse_point(e.button.x, e.button.y)));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      out.push_back(InputEvent::pointer(T::pointer_move, PointerSource::mouse, 0, mouse_point(e.motion.x, e.motion.y)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already seen as the mouse
      const T type = e.type == SDL_FINGERDOWN ? T::pointer_down : e.type == SDL_FINGERUP ? T::pointer_up : T::pointer_move;
      // Finger ids are unique per touch device only.
      const long long id = static_cast<long long>(e.tfinger.fingerId) * 31 + static_cast<long long>(e.tfinger.touchId);
      out.push_back(InputEvent::pointer(type, PointerSource::touch, id, touch_point(e.tfinger.x, e.tfinger.y)));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL repeats key-down events while a key is held; only the first is a press.
      if (e.key.repeat) return;
      std::string name = key_name(e.key.keysym.sym);
      if (!name.empty()) out.push_back(InputEvent::key_event(e.type == SDL_KEYDOWN, std::move(name)));
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back(InputEvent::focus(true));
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(InputEvent::focus(false));
      else if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back(InputEvent::quit());
      return;
    case SDL_APP_WILLENTERBACKGROUND: out.push_back(InputEvent::pause(true)); return;
    case SDL_APP_DIDENTERFOREGROUND: out.push_back(InputEvent::pause(false)); return;
    case SDL_QUIT: out.push_back(InputEvent::quit()); return;
    default: return;
  }
}

void pump_sdl_events(const SdlInputMapping& mapping) {
  std::vector<InputEvent> events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate_sdl_event(e, mapping, events);
  for (const InputEvent& ev : events) Input::inject(ev);
}

}  // namespace engine
