#pragma once
// A headless game for gameplay tests: the engine harness plus every game type registered and
// services built from scriptable doubles. The game's state lives in the test's runtime, so each
// test starts clean; `restart` starts the game again within a test.

#include <memory>
#include <string_view>

#include "Harness.h"
#include "services/fakes/FakeAds.h"
#include "services/fakes/FakePinger.h"
#include "services/fakes/FakeServices.h"

namespace testing_support {

class GameHarness : public Harness {
 public:
  explicit GameHarness(std::filesystem::path content = {});
  explicit GameHarness(const HarnessOptions& options);
  ~GameHarness();

  // Scrolls a scrolling room with slow swipes along the top of the frame until the named object's
  // screen point lies at least `margin` pixels inside the frame's left and right edges; false when
  // six swipes do not bring it there or it has no screen point.
  bool swipe_into_view(std::string_view name, float margin = 150.f);

  // The game ended and started again on the same data folder, as a new process: its world, clock,
  // class-wide values and services (with fresh doubles) start over in a runtime of their own, and
  // the stored settings are read back from the folder. Refs and pointers taken before are void.
  void restart();

  services::fakes::FakeAdMob* admob = nullptr;
  services::fakes::FakeAppLovin* applovin = nullptr;
  services::fakes::FakeVelto* velto = nullptr;
  services::fakes::FakePinger* pinger = nullptr;
  services::fakes::FakeRemoteSettings* remote = nullptr;
  services::fakes::FakeToasts* toasts = nullptr;
  services::fakes::FakeAnalytics* analytics = nullptr;
  services::fakes::FakeLinks* links = nullptr;

 private:
  void start_game();

  struct Restarted;
  std::unique_ptr<Restarted> restarted_;  // the runtime of the latest restart
  std::filesystem::path content_;
};

}  // namespace testing_support
