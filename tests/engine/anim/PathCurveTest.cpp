/*
 * Checks that a curve built from a list of points is walked by distance: a position from 0 to 1
 * means that share of the total length, whatever the spacing of the points. A right-angled zigzag
 * serves both the linear and the smooth shape, which must meet its points at the fractions the
 * curve itself reports. Empty, single and repeated points cover the limits.
 */
#include "engine/anim/PathCurve.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The legs are 4, 3, 4 and 3 long, 14 in all, so the corners lie at 4, 7 and 11 fourteenths.
const std::vector<glm::vec3> kZigzag{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 6, 0}};

TEST(PathCurve, LinearPassesEachPointAtItsShareOfTheLength) {
  const PathCurve curve(kZigzag, PathCurve::Shape::linear);
  EXPECT_FLOAT_EQ(curve.length(), 14.0f);
  const float expected[] = {0.0f, 4 / 14.0f, 7 / 14.0f, 11 / 14.0f, 1.0f};
  for (std::size_t i = 0; i < kZigzag.size(); ++i) {
    EXPECT_NEAR(curve.fraction_at_point(i), expected[i], 1e-6f) << i;
    EXPECT_LT(glm::length(curve.at(expected[i]) - kZigzag[i]), 1e-4f) << i;
  }
  EXPECT_LT(glm::length(curve.at(2 / 14.0f) - glm::vec3(2, 0, 0)), 1e-4f);
}

TEST(PathCurve, SmoothPassesEveryPointAndRoundsTheCorners) {
  const PathCurve curve(kZigzag);
  for (std::size_t i = 0; i < kZigzag.size(); ++i) {
    EXPECT_LT(glm::length(curve.at(curve.fraction_at_point(i)) - kZigzag[i]), 1e-4f) << i;
  }
  EXPECT_GT(curve.length(), 14.0f);  // a curve through the corners is longer than the polyline
  // Between the first two points the curve bows away from the straight line towards the next turn.
  const float mid = 0.5f * (curve.fraction_at_point(1) + curve.fraction_at_point(2));
  // Points 1 and 2 both have x = 4, so a larger x here is the bow itself.
  const glm::vec3 p = curve.at(mid);
  EXPECT_GT(p.x, 4.0f);
}

TEST(PathCurve, ItIsWalkedAtAnEvenPace) {
  const PathCurve curve(kZigzag);
  const int steps = 200;
  const float expected = curve.length() / steps;
  glm::vec3 previous = curve.at(0.0f);
  for (int i = 1; i <= steps; ++i) {
    const glm::vec3 next = curve.at(static_cast<float>(i) / steps);
    // A straight step is slightly shorter than the arc it cuts across where the curve bends, hence
    // the 3% margin.
    EXPECT_NEAR(glm::length(next - previous), expected, expected * 0.03f) << i;
    previous = next;
  }
}

TEST(PathCurve, DegenerateInputs) {
  const PathCurve empty(std::vector<glm::vec3>{});
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.at(0.5f), glm::vec3(0.0f));
  const PathCurve one({{1, 2, 3}});
  EXPECT_EQ(one.length(), 0.0f);
  EXPECT_EQ(one.at(0.7f), glm::vec3(1, 2, 3));
  const PathCurve repeated({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}});
  // Equal neighbours merge, leaving two points 2 apart; a quarter of that length is x = 0.5.
  EXPECT_EQ(repeated.points().size(), 2u);
  EXPECT_NEAR(repeated.length(), 2.0f, 1e-5f);
  EXPECT_LT(glm::length(repeated.at(0.25f) - glm::vec3(0.5f, 0, 0)), 1e-4f);
  // Positions outside 0 to 1 are held at the ends.
  EXPECT_EQ(repeated.at(-1.0f), glm::vec3(0, 0, 0));
  EXPECT_EQ(repeated.at(2.0f), glm::vec3(2, 0, 0));
}

}  // namespace
}  // namespace engine
