#pragma once
// The desktop toasts: a queue in which each toast stays current for its length, then the next one
// starts. A toast queued while nothing shows is current at once.

#include <deque>

#include "services/Toasts.h"

namespace services {

class ToastQueue : public Toasts {
 public:
  // Toasts beyond this many waiting are dropped (oldest waiting first) so a burst cannot pile up.
  static constexpr std::size_t max_waiting = 16;

  void show(std::string text, ToastLength length = ToastLength::short_toast) override;
  std::optional<std::string> current() const override;
  void update(double dt) override;
  std::size_t waiting() const { return queue_.empty() ? 0 : queue_.size() - 1; }

 private:
  struct Entry {
    std::string text;
    double remaining;
  };
  std::deque<Entry> queue_;  // front: the toast on screen
};

}  // namespace services
