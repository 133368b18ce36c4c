#pragma once
// Pieces shared by the desktop test networks: a simulated load and the queue through which their
// events reach the game from update().

#include <functional>
#include <string>
#include <vector>

#include "services/ads/AdTypes.h"

namespace services::ads {

// One load of a test network: it ends after the plan's delay, filled or not.
class SimulatedLoad {
 public:
  // Starts (or restarts) the load; `offline` makes it fail after the same delay.
  void start(const AdLoadPlan& plan, bool offline);
  bool active() const { return active_; }
  // Advances the load; true when it ended during this step (then filled() tells how).
  bool step(double dt) { return active_ && advance(dt); }
  bool filled() const { return filled_; }
  // Why an unfilled load failed.
  const std::string& failure() const { return failure_; }

 private:
  bool advance(double dt);
  bool active_ = false;
  bool filled_ = false;
  double remaining_ = 0;
  std::string failure_;
};

// Events waiting for the next update(); each runs inside its own guard.
class EventQueue {
 public:
  void post(std::function<void()> event) { events_.push_back(std::move(event)); }
  // Runs the events posted before this call; those posted while running wait for the next one.
  void deliver(const char* context) {
    if (!events_.empty()) deliver_now(context);  // the usual frame: nothing to hand over
  }
  bool empty() const { return events_.empty(); }

 private:
  void deliver_now(const char* context);
  std::vector<std::function<void()>> events_;
};

// The log line every test-network load writes.
void log_load(const char* network, AdKind kind, const std::string& unit, bool child_directed);

}  // namespace services::ads
