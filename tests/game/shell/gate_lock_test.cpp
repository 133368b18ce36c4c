// The gate's rules against a child: seeded random taps on its keys, OK, C, the close button and
// beside the card, at a child's pace, over many openings.

#include <gtest/gtest.h>

#include <random>

#include "engine/core/Random.h"
#include "game/shell/GateLock.h"

namespace {

using game::GateLock;

// One opening played by a child until the gate opens or a tap closes it; true when it opened.
// The child's targets are drawn evenly: ten digits, C, OK, the close button, beside the card.
bool child_opens(GateLock& lock, std::mt19937_64& rng, double& now) {
  std::uniform_int_distribution<int> target(0, 13);
  std::uniform_real_distribution<double> pace(0.25, 1.0);  // seconds between a child's taps
  lock.open(now);
  for (int tap = 0; tap < 10000; ++tap) {
    now += pace(rng);
    const int t = target(rng);
    if (t < 10) lock.digit(t, now);
    else if (t == 10) lock.clear(now);
    else if (t == 11) {
      if (lock.submit(now) == GateLock::Result::passed) return true;
    } else {
      return false;  // the close button or a tap beside the card
    }
  }
  return false;
}

TEST(GateLock, ARandomChildOpensItFarLessThanOnceInAHundredThousandOpenings) {
  engine::Random::seed(29);
  std::mt19937_64 rng(29);
  GateLock lock;
  double now = 0;
  constexpr int openings = 1'000'000;
  int opened = 0;
  for (int i = 0; i < openings; ++i) opened += child_opens(lock, rng, now) ? 1 : 0;
  // At most once in 100,000 openings is 10 here.
  EXPECT_LE(opened, openings / 100'000) << opened << " of " << openings;
  RecordProperty("opened", opened);
}

TEST(GateLock, AGrownUpPassesAndAWrongAnswerRestsTheKeys) {
  engine::Random::seed(7);
  GateLock lock;
  lock.open(0);
  const std::string code = std::to_string(lock.code());
  ASSERT_EQ(code.size(), 4u);
  EXPECT_EQ(lock.entry(), "?");
  // The card spells each digit.
  static const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (char c : code) EXPECT_NE(lock.question().find(words[c - '0']), std::string::npos) << lock.question();

  // A fifth digit spoils the entry until C.
  for (char c : code) lock.digit(c - '0', 1);
  lock.digit(0, 1);
  EXPECT_EQ(lock.entry(), "too many");
  EXPECT_EQ(lock.clear(1), GateLock::Result::typed);
  EXPECT_EQ(lock.entry(), "?");

  // A wrong answer: new numbers, the keys rest, then work again.
  lock.digit(code[0] == '9' ? 1 : 9, 2);
  EXPECT_EQ(lock.submit(2), GateLock::Result::wrong);
  const std::string next = std::to_string(lock.code());
  EXPECT_TRUE(lock.resting(2 + GateLock::rest_seconds - 0.1));
  EXPECT_EQ(lock.digit(next[0] - '0', 3), GateLock::Result::ignored);
  EXPECT_EQ(lock.submit(3), GateLock::Result::ignored);
  EXPECT_EQ(lock.entry(), "?");
  const double later = 2 + GateLock::rest_seconds;
  for (char c : next) EXPECT_EQ(lock.digit(c - '0', later), GateLock::Result::typed);
  EXPECT_EQ(lock.submit(later), GateLock::Result::passed);
}

}  // namespace
