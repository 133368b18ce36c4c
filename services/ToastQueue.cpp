#include "services/ToastQueue.h"

#include "engine/core/Log.h"

namespace services {

double toast_seconds(ToastLength length) {
  return length == ToastLength::long_toast ? long_toast_seconds : short_toast_seconds;
}

void ToastQueue::show(std::string text, ToastLength length) {
  if (text.empty()) {
    engine::log::warning("Toast: an empty toast is not shown");
    return;
  }
  if (waiting() >= max_waiting) {
    engine::log::warningf("Toast: too many toasts waiting; dropping \"{}\"", queue_[1].text);
    queue_.erase(queue_.begin() + 1);
  }
  engine::log::infof("Toast: {}", text);
  queue_.push_back({std::move(text), toast_seconds(length)});
}

std::optional<std::string> ToastQueue::current() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().text;
}

void ToastQueue::update(double dt) {
  // Time left over when a toast ends counts towards the next one, so timing does not drift with frames.
  while (!queue_.empty() && dt > 0) {
    Entry& front = queue_.front();
    if (dt + 1e-9 < front.remaining) {  // the slack absorbs rounding in summed frame times
      front.remaining -= dt;
      return;
    }
    dt -= front.remaining;
    queue_.pop_front();
  }
}

}  // namespace services
