#pragma once
// What the X server shows of a window, read back with XGetImage (kept apart: Xlib's macros
// clash with other headers).

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace window_test {

struct Grab {
  int w = 0, h = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, top row first
};

// Waits up to `seconds` for a window manager on the display (one that supports full screen).
bool wait_for_window_manager(double seconds);

// Empty when the window is not an X11 window or cannot be read.
Grab grab_window(SDL_Window* window);

}  // namespace window_test
