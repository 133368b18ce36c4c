#pragma once
// Pixel comparisons for drawing tests.

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace testing_support {

// Each channel of `a` within `tolerance` of `b`.
inline ::testing::AssertionResult near(engine::Rgb8 a, engine::Rgb8 b, int tolerance = 4) {
  const auto off = [&](int x, int y) { return std::abs(x - y) > tolerance; };
  if (off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b))
    return ::testing::AssertionFailure() << "got (" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ") want ("
                                         << int(b.r) << "," << int(b.g) << "," << int(b.b) << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
