#include "engine/core/Random.h"

#include <random>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Each runtime draws from its own generator, unpredictable until seeded.
struct Generator {
  std::mt19937_64 g{std::random_device{}()};
};

std::mt19937_64& generator() {
  static PerRuntime<Generator> g;
  return g->g;
}

}  // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t r;
  do r = generator()(); while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return min + (max - min) * value();
}

float Random::value() {
  // 24 random bits over [0, 2^24], so both ends can come up.
  const auto r = static_cast<float>(generator()() % ((1u << 24) + 1));
  return r / static_cast<float>(1u << 24);
}

}  // namespace engine
