#pragma once
// A scriptable pinger: every ping answers with the scripted round trip after the scripted delay
// (seconds of engine game time), or never.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "services/Pinger.h"

namespace services::fakes {

class FakePinger final : public Pinger {
 public:
  // Round trip the next pings report; nullopt: they never answer.
  std::optional<int> reply_ms = 20;
  // Game time between the start of a ping and its answer.
  double reply_after_seconds = 0.05;
  std::vector<std::string> addresses;  // every address pinged, in order

  std::shared_ptr<PingProbe> start(const std::string& ipv4) override {
    addresses.push_back(ipv4);
    return std::make_shared<Probe>(reply_ms, engine::Time::time() + reply_after_seconds);
  }

 private:
  class Probe final : public PingProbe {
   public:
    Probe(std::optional<int> ms, double at) : ms_(ms), at_(at) {}
    bool done() const override { return ms_ && engine::Time::time() + 1e-9 >= at_; }
    int time_ms() const override { return done() ? *ms_ : -1; }

   private:
    std::optional<int> ms_;
    double at_;
  };
};

}  // namespace services::fakes
