/*
 * Answers whether the network responds quickly enough by starting a ping and polling it from a
 * coroutine until it completes or the wait runs out. CheckInternetConnection and CheckPing both
 * start StartPing, which ends in PingFinished, where the verdict is formed and handed to the
 * callback. Both entries share the elapsed-time counter tempTime and the busy flag, and
 * PingFinished resets both before calling back.
 */
#include "game/ads/CheckInternetConnectivity_Kiv.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/Runtime.h"

namespace game {

engine::PerRuntime<engine::Ref<CheckInternetConnectivity_Kiv>> CheckInternetConnectivity_Kiv::_instance;

namespace {
constexpr double poll_seconds = 0.05;
constexpr int connected_below_ms = 120;  // 119 ms still counts as connected
}  // namespace

void CheckInternetConnectivity_Kiv::reflect(engine::TypeBuilder<CheckInternetConnectivity_Kiv>& t) {
  t.field("timeOut", &CheckInternetConnectivity_Kiv::timeOut)
      .field("pingAddress", &CheckInternetConnectivity_Kiv::pingAddress);
}

// The first instance to wake keeps the slot; a later one stays alive but is not published.
void CheckInternetConnectivity_Kiv::awake() {
  if (!*_instance) _instance = this;
}

void CheckInternetConnectivity_Kiv::on_destroy() {
  if (_instance->get() == this) _instance = nullptr;
}

void CheckInternetConnectivity_Kiv::CheckInternetConnection(Callback callback) {
  if (busy) return;
  busy = true;
  start_routine(StartPing(pingAddress, std::move(callback)), "StartPing");
}

void CheckInternetConnectivity_Kiv::CheckPing(const std::string& ip, Callback callback) {
  start_routine(StartPing(ip, std::move(callback)), "StartPing");
}

engine::Routine<> CheckInternetConnectivity_Kiv::StartPing(std::string ip, Callback callback) {
  std::shared_ptr<services::PingProbe> ping = services::current().pinger().start(ip);
  double last = engine::Time::time();
  for (;;) {
    if (ping->done()) break;
    if (tempTime >= timeOut) break;
    // The time-out counts game time actually spent waiting, so it means the same at any frame rate.
    co_await engine::seconds(poll_seconds);
    const double now = engine::Time::time();
    tempTime += static_cast<float>(now - last);
    last = now;
  }
  PingFinished(std::move(ping), callback);
}

// State is reset before the callback runs, so the callback may start the next check itself. An
// answer found on the last poll still counts even if tempTime has reached timeOut.
void CheckInternetConnectivity_Kiv::PingFinished(std::shared_ptr<services::PingProbe> ping, const Callback& callback) {
  const bool in_time = tempTime < timeOut || ping->done();
  busy = false;
  tempTime = 0;
  // A negative time is no valid answer: 0 to 119 ms is connected, -1 or 120 is not.
  const bool connected = in_time && ping->done() && ping->time_ms() >= 0 && ping->time_ms() < connected_below_ms;
  if (callback) callback(connected, std::move(ping));
}

}  // namespace game
