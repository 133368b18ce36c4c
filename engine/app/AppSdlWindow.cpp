/*
 * Lets the main loop wait on SDL events and read the window's state from the renderer. Waiting
 * also delivers the events to Input.
 */
#include "engine/app/AppSdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/AppClock.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

bool AppSdlWindow::wait_events(Clock& clock, double deadline) {
  // A deadline already past gives no wait, and the upper bound keeps the milliseconds within an
  // int. Rounding up turns 0.0004 s into 1 ms; rounded down, it would not wait at all.
  const double left = std::clamp(deadline - clock.now(), 0.0, 3600.0);
  const int timeout_ms = static_cast<int>(std::ceil(left * 1000.0));
  std::vector<InputEvent> events;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeout_ms)) {
    translate_sdl_event(e, mapping_, events);
    while (SDL_PollEvent(&e)) translate_sdl_event(e, mapping_, events);
  }
  bool wake = false;
  // Each event is injected, but only focus, quit and pause events count as waking.
  for (const InputEvent& ev : events) {
    Input::inject(ev);
    wake = wake || ev.type == InputEvent::Type::focus || ev.type == InputEvent::Type::quit ||
           ev.type == InputEvent::Type::pause;
  }
  return wake;
}

bool AppSdlWindow::visible() const { return renderer_.window_visible(); }
bool AppSdlWindow::vsync() const { return renderer_.vsync(); }
int AppSdlWindow::presents() const { return renderer_.stats().presents; }
void AppSdlWindow::present_again() { renderer_.present_again(); }

}  // namespace engine
