#pragma once
// The main loop's time. engine::App reads every frame time from a Clock and makes every wait
// through it (or through the window, up to a deadline on it), so a test that hands the loop a
// FakeClock decides exactly how much time passes.

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a steady clock; only differences mean anything.
  virtual double now() = 0;
  // Returns once now() has reached `t` (at once when it already has).
  virtual void sleep_until(double t) = 0;
};

// The real clock: std::chrono::steady_clock, sleeping the calling thread.
class SteadyClock final : public Clock {
 public:
  double now() override;
  void sleep_until(double t) override;
};

// A test's clock: it stands still until the loop sleeps (it then jumps to the time asked for) or
// the test moves it (a frame that took long).
class FakeClock final : public Clock {
 public:
  explicit FakeClock(double start = 0) : now_(start) {}
  double now() override { return now_; }
  void sleep_until(double t) override;
  // Moves the time on by `seconds` (negative values count as 0).
  void advance(double seconds);
  // How often sleep_until was called.
  int sleeps() const { return sleeps_; }

 private:
  double now_;
  int sleeps_ = 0;
};

}  // namespace engine
