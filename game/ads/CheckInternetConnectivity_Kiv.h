#pragma once
// The connectivity check: pings a fixed address and reports "connected" only for a fast answer.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "services/Pinger.h"

namespace game {

class CheckInternetConnectivity_Kiv : public engine::Behaviour {
 public:
  using Callback = std::function<void(bool connected, std::shared_ptr<services::PingProbe> ping)>;

  static engine::PerRuntime<engine::Ref<CheckInternetConnectivity_Kiv>> _instance;
  float timeOut = 1.0f;
  float tempTime = 0;
  bool busy = false;
  // The fixed address pinged by CheckInternetConnection (a setting; --config may override it).
  std::string pingAddress = "8.8.8.8";

  static void reflect(engine::TypeBuilder<CheckInternetConnectivity_Kiv>& t);

  void awake() override;
  void on_destroy() override;

  // Pings the fixed address unless a check is already running (then the callback is never called).
  void CheckInternetConnection(Callback callback);
  // Pings `ip` without the busy guard.
  void CheckPing(const std::string& ip, Callback callback);
  engine::Routine<> StartPing(std::string ip, Callback callback);
  void PingFinished(std::shared_ptr<services::PingProbe> ping, const Callback& callback);
};

}  // namespace game
