#pragma once
// Seedable random numbers shared by the whole game (--seed makes runs repeatable).

#include <cstdint>

namespace engine {

class Random {
 public:
  static void seed(std::uint64_t seed);
  // Integer in [min, max) (half-open); returns min when max <= min.
  static int range(int min, int max);
  // Float in [min, max] (inclusive).
  static float range(float min, float max);
  // Float in [0, 1].
  static float value();
};

}  // namespace engine
