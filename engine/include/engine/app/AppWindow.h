#pragma once
// What the main loop needs of a window: whether it is on screen, how its presents are paced, and
// a wait for its events. The engine's SDL window (Engine::window()) is one; tests give a fake.

namespace engine {

class Clock;

class AppWindow {
 public:
  virtual ~AppWindow() = default;
  // Before each frame: events that arrived since the last one go to Input's queue. The SDL window
  // does nothing here (the frame's input phase pumps SDL itself).
  virtual void poll_events(Clock& clock) = 0;
  // Waits for events until `deadline` on `clock`, or less once one arrives, and puts what arrived
  // in Input's queue. True when one of them is a focus, pause or quit event.
  virtual bool wait_events(Clock& clock, double deadline) = 0;
  // On screen: neither minimised nor hidden.
  virtual bool visible() const = 0;
  // Presents wait for the display's refresh.
  virtual bool vsync() const = 0;
  // Frames presented so far (an unchanged frame is not presented).
  virtual int presents() const = 0;
  // Shows the last frame again, where the window lost it while the game rested.
  virtual void present_again() = 0;
};

}  // namespace engine
