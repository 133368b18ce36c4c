#pragma once
// A window for main-loop tests: what happens to it is scheduled on the test's clock (events that
// arrive, the window hiding and showing), and its waits pass time only through that clock.

#include <functional>
#include <optional>
#include <vector>

#include "engine/app/AppClock.h"
#include "engine/app/AppWindow.h"
#include "engine/input/Input.h"

namespace loop_test {

class FakeWindow final : public engine::AppWindow {
 public:
  // At `t` on the clock an event arrives, or the window hides or shows.
  void event_at(double t, engine::InputEvent e) { due_.push_back({t, std::move(e), std::nullopt}); }
  void hide_at(double t) { due_.push_back({t, std::nullopt, false}); }
  void show_at(double t) { due_.push_back({t, std::nullopt, true}); }

  void poll_events(engine::Clock& clock) override { deliver(clock.now()); }
  bool wait_events(engine::Clock& clock, double deadline) override {
    ++waits;
    if (on_wait) on_wait();
    double until = deadline;
    for (const Due& d : due_)
      if (d.at < until) until = d.at;
    clock.sleep_until(until);
    return deliver(clock.now());
  }
  bool visible() const override { return visible_; }
  bool vsync() const override { return vsync_on; }
  int presents() const override { return presented; }
  void present_again() override { ++presented_again; }

  bool vsync_on = false;
  int presented = 0;        // the test's render hook counts its presents here
  int presented_again = 0;
  int waits = 0;
  std::function<void()> on_wait;  // runs at the start of each wait (what the game looks like then)

 private:
  struct Due {
    double at;
    std::optional<engine::InputEvent> event;
    std::optional<bool> visible;
  };

  // Hands over what is due by `now`, in the order scheduled; true when an event ends a rest.
  bool deliver(double now) {
    bool wake = false;
    for (auto it = due_.begin(); it != due_.end();) {
      if (it->at > now) {
        ++it;
        continue;
      }
      if (it->visible) visible_ = *it->visible;
      if (it->event) {
        engine::Input::inject(*it->event);
        using T = engine::InputEvent::Type;
        wake = wake || it->event->type == T::focus || it->event->type == T::pause || it->event->type == T::quit;
      }
      it = due_.erase(it);
    }
    return wake;
  }

  std::vector<Due> due_;
  bool visible_ = true;
};

}  // namespace loop_test
