/*
 * Counts simulated ad loads down to a fill or a failure, and runs queued events in batches,
 * logging what one throws so the rest still run.
 */
#include "services/ads/TestNetworkParts.h"

#include "engine/core/Log.h"

namespace services::ads {

void SimulatedLoad::start(const AdLoadPlan& plan, bool offline) {
  active_ = true;
  filled_ = plan.fills && !offline;
  remaining_ = plan.delay_seconds;
  failure_ = offline ? "No network connection (offline)" : plan.fills ? "" : "No fill (test network configured not to fill)";
}

bool SimulatedLoad::advance(double dt) {
  if (dt > 0) remaining_ -= dt;
  // The tolerance absorbs rounding: 0.05 less five steps of 0.01 may stop just above zero.
  if (remaining_ > 1e-9) return false;
  active_ = false;
  return true;
}

void EventQueue::deliver_now(const char* context) {
  std::vector<std::function<void()>> batch;
  // Emptying the queue first lets a running event post another without invalidating the loop
  // below.
  batch.swap(events_);
  for (auto& event : batch) {
    try {
      event();
    } catch (const std::exception& e) {
      engine::log::exception(context, e);
    } catch (...) {
      engine::log::exception(context, "unknown exception");
    }
  }
}

void log_load(const char* network, AdKind kind, const std::string& unit, bool child_directed) {
  engine::log::infof("{} test network: loading a test {}{} (child-directed: {})", network, kind_name(kind),
                     unit.empty() ? std::string() : " for " + unit, child_directed ? "yes" : "no");
}

}  // namespace services::ads
