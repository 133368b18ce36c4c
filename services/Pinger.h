#pragma once
// Pings of IPv4 addresses, behind an interface so tests can script the answer time.

#include <memory>
#include <string>

namespace services {

class PingProbe {
 public:
  virtual ~PingProbe() = default;
  // True once the address has answered.
  virtual bool done() const = 0;
  // Round trip in milliseconds; -1 until answered.
  virtual int time_ms() const = 0;
};

class Pinger {
 public:
  virtual ~Pinger() = default;
  // Starts a ping; never blocks. The probe stops when the last reference is released.
  virtual std::shared_ptr<PingProbe> start(const std::string& ipv4) = 0;
};

// Pings through the engine's network module (ICMP where allowed, else a TCP connect time).
std::unique_ptr<Pinger> make_desktop_pinger();

}  // namespace services
