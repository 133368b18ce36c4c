#pragma once
// The rules of the parental gate, apart from its card so that they can be tried many thousand
// times: a four-digit code is shown as words ("seven two nine four"), which a grown-up reads and
// types in a moment and a child who cannot read can only guess. The code must be typed exactly:
// a fifth digit spoils the entry until C. A wrong OK shows a new code and rests the keys for a
// short while, so mashing gains nothing from speed. Times are seconds of an injected clock.

#include <string>

namespace game {

class GateLock {
 public:
  static constexpr int digits = 4;
  static constexpr double rest_seconds = 2.0;  // after a wrong answer

  enum class Result { typed, ignored, wrong, passed };

  // A new code, an empty entry, the keys ready.
  void open(double now);
  Result digit(int d, double now);
  Result clear(double now);
  Result submit(double now);

  int code() const { return code_; }
  // What the card asks for: the code's digits as words.
  std::string question() const;
  // What the entry shows: the digits so far, "?" when none, "too many" once spoilt.
  std::string entry() const;
  bool resting(double now) const { return now < rest_until_; }
  bool spoilt() const { return spoilt_; }

 private:
  void draw_code();

  int code_ = 0;
  std::string typed_;
  bool spoilt_ = false;
  double rest_until_ = 0;
};

}  // namespace game
