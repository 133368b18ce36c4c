/*
 * Asks the X server directly, through Xlib, whether a window manager is there and what a window
 * shows. The wait opens a display connection of its own, while the grab uses the one SDL holds for
 * the window. Failures come back as false or an empty Grab.
 */
#include "XGrab.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace window_test {
namespace {
// An Xlib error handler cannot pass a result to the code that made the request, so it leaves it
// here.
bool x_failed = false;
int note_x_error(Display*, XErrorEvent*) {
  x_failed = true;
  return 0;
}
}  // namespace

bool wait_for_window_manager(double seconds) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // False creates the atom if no one has yet, so the wait can begin before the window manager
  // starts.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool found = false;
  while (!found && std::chrono::steady_clock::now() < end) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The call also succeeds when the property does not exist, so the item count decides.
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) == Success &&
        items > 0)
      found = true;
    if (data) XFree(data);
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XCloseDisplay(d);
  return found;
}

Grab grab_window(SDL_Window* window) {
  Grab g;
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return g;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // Errors of earlier requests are delivered here, to the old handler, and not mistaken for a
  // failed grab.
  XSync(info.info.x11.display, False);
  // A window reaching past the screen cannot be read whole: an error, not the end of the test.
  x_failed = false;
  const auto old_handler = XSetErrorHandler(note_x_error);
  XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), AllPlanes, ZPixmap);
  XSync(info.info.x11.display, False);
  XSetErrorHandler(old_handler);
  if (!img || x_failed) {
    if (img) XDestroyImage(img);
    return g;
  }
  g.w = w;
  g.h = h;
  g.rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Pixel (3, 2) of a window 1280 wide goes to index 2 * 1280 + 3 = 2563; the mask keeps the low
  // 24 bits.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      g.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xffffffu);
  XDestroyImage(img);
  return g;
}

}  // namespace window_test
