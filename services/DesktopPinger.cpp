/*
 * Adapts the engine's network ping to the probe interface: each start() builds a Probe that owns
 * one engine ping, and done() and time_ms() forward to it for as long as the probe lives.
 */
#include "engine/net/Ping.h"
#include "services/Pinger.h"

namespace services {
namespace {

class Probe final : public PingProbe {
 public:
  explicit Probe(const std::string& ip) : ping_(ip) {}
  bool done() const override { return ping_.done(); }
  int time_ms() const override { return ping_.time_ms(); }

 private:
  mutable engine::net::Ping ping_;  // done() polls the socket
};

class DesktopPinger final : public Pinger {
 public:
  std::shared_ptr<PingProbe> start(const std::string& ipv4) override { return std::make_shared<Probe>(ipv4); }
};

}  // namespace

std::unique_ptr<Pinger> make_desktop_pinger() { return std::make_unique<DesktopPinger>(); }

}  // namespace services
