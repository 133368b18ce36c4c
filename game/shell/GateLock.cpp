/*
 * Keeps a code, the digits typed against it and the time until which keys rest. open and a wrong
 * submit draw a new code and empty the entry. The caller supplies the time on each call, so all
 * calls must use the same clock.
 */
#include "game/shell/GateLock.h"

#include "engine/core/Random.h"

namespace game {

namespace {
constexpr const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr int code_min = 1000, code_end = 10000;  // no leading zero: the code reads as four digits
}  // namespace

void GateLock::draw_code() {
  code_ = engine::Random::range(code_min, code_end);
  typed_.clear();
  spoilt_ = false;
}

void GateLock::open(double now) {
  draw_code();
  rest_until_ = now;
}

GateLock::Result GateLock::digit(int d, double now) {
  if (resting(now) || d < 0 || d > 9) return Result::ignored;
  // With 1234 typed, a fifth digit leaves typed_ at 1234 but marks it spoilt, so submit fails even
  // if the code is 1234.
  if (typed_.size() >= static_cast<std::size_t>(digits)) spoilt_ = true;
  else typed_ += static_cast<char>('0' + d);
  return Result::typed;
}

GateLock::Result GateLock::clear(double now) {
  if (resting(now)) return Result::ignored;
  typed_.clear();
  spoilt_ = false;
  return Result::typed;
}

GateLock::Result GateLock::submit(double now) {
  if (resting(now)) return Result::ignored;
  if (!spoilt_ && typed_ == std::to_string(code_)) return Result::passed;
  draw_code();
  // A wrong answer at 10.0 rests the keys until 12.0; at exactly 12.0 they work again.
  rest_until_ = now + rest_seconds;
  return Result::wrong;
}

std::string GateLock::question() const {
  std::string q;
  for (char c : std::to_string(code_)) {
    if (!q.empty()) q += "  ";
    q += words[c - '0'];
  }
  return q;
}

std::string GateLock::entry() const {
  if (spoilt_) return "too many";
  return typed_.empty() ? "?" : typed_;
}

}  // namespace game
