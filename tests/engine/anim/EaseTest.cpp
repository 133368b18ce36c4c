/*
 * Holds the easing curves to separately written formulas in double precision, then checks their
 * exact ends, clamping and names. The kCurves table drives both the formula test and the test of
 * the ends. Spring and punch stay out of it and are checked by shape: how far they swing and how
 * they settle. Punch could not share the test of the ends anyway, because it finishes at 0 and not
 * at 1.
 */
#include "engine/anim/Ease.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double pi = std::numbers::pi;

// The textbook forms of each curve, written out here so the table does not lean on the library.
double bounce_out(double t) {
  // Four parabolas, each centred by its own u and lifted so that neighbours meet at 1. As n is d
  // squared, the first reaches 1 at t = 1/d. The second spans u from -0.5/d to 0.5/d, where n * u
  // * u is 0.25, and 0.75 + 0.25 is 1 again.
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    const double u = t - 1.5 / d;
    return n * u * u + 0.75;
  }
  if (t < 2.5 / d) {
    const double u = t - 2.25 / d;
    return n * u * u + 0.9375;
  }
  // At t = 1, u is 0.125/d, so the square term is 0.015625 and the sum exactly fills up to 1.
  const double u = t - 2.625 / d;
  return n * u * u + 0.984375;
}

struct Curve {
  Ease ease;
  std::function<double(double)> formula;
};

// c3 is c1 + 1 so that in_back ends at c3 - c1 = 1. These constants stand above the table because
// its lambdas read them directly, without a capture.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
// Periods of the elastic waves: with 10 * t inside the sine, c4 gives one swing per 0.3 of t; with
// 20 * t, c5 gives one per 0.225.
const double c4 = 2 * pi / 3, c5 = 2 * pi / 4.5;

// A curve without a row here is not compared with any formula, nor are its ends and clamping
// checked.
const Curve kCurves[] = {
    {Ease::linear, [](double t) { return t; }},
    {Ease::in_quad, [](double t) { return t * t; }},
    {Ease::out_quad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::in_out_quad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::in_cubic, [](double t) { return t * t * t; }},
    {Ease::out_cubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::in_out_cubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::in_quart, [](double t) { return std::pow(t, 4); }},
    {Ease::out_quart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::in_out_quart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
    {Ease::in_quint, [](double t) { return std::pow(t, 5); }},
    {Ease::out_quint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::in_out_quint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::in_sine, [](double t) { return 1 - std::cos(t * pi / 2); }},
    {Ease::out_sine, [](double t) { return std::sin(t * pi / 2); }},
    {Ease::in_out_sine, [](double t) { return -(std::cos(pi * t) - 1) / 2; }},
    {Ease::in_expo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {Ease::out_expo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::in_out_expo,
     [](double t) {
       // Without this the start would give 2^-10 / 2, about 0.0005, instead of 0.
       if (t == 0 || t == 1) return t;
       return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     }},
    {Ease::in_circ, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::out_circ, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::in_out_circ,
     [](double t) {
       // Both halves give 0.5 at the middle, where the root is 0, so the curve has no jump there.
       return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {Ease::in_back, [](double t) { return c3 * t * t * t - c1 * t * t; }},
    {Ease::out_back, [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
    {Ease::in_out_back,
     [](double t) {
       return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::in_elastic,
     [](double t) {
       // The wave does not vanish at the start: at t = 0 the formula alone gives about -0.0005.
       if (t == 0 || t == 1) return t;
       return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
     }},
    {Ease::out_elastic,
     [](double t) {
       // Here the far end is the one that needs it: at t = 1 the fading wave would still leave
       // about 1.0005.
       if (t == 0 || t == 1) return t;
       return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
     }},
    {Ease::in_out_elastic,
     [](double t) {
       if (t == 0 || t == 1) return t;
       // At t = 0.5 the sine is -1 and the power is 1, so the two branches meet at 0.5.
       return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::in_bounce, [](double t) { return 1 - bounce_out(1 - t); }},
    {Ease::out_bounce, [](double t) { return bounce_out(t); }},
    {Ease::in_out_bounce,
     [](double t) { return t < 0.5 ? (1 - bounce_out(1 - 2 * t)) / 2 : (1 + bounce_out(2 * t - 1)) / 2; }},
};

TEST(Ease, EveryCurveMatchesItsFormulaAtKnownFractions) {
  for (const Curve& c : kCurves) {
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      // Quarters are exact in binary, so the cast to float changes nothing. The tolerance leaves
      // room for float arithmetic but is tighter than the 0.0005 by which an elastic curve misses
      // its end when the end is not handled apart.
      EXPECT_NEAR(ease(c.ease, static_cast<float>(t)), c.formula(t), 2e-4)
          << ease_name(c.ease) << " at t = " << t;
    }
  }
}

// Compared with EXPECT_EQ, not a tolerance: a curve ending at 0.9999 would leave a value just
// short of its target. Back and elastic curves may leave the 0 to 1 range on the way, but not for
// input outside it.
TEST(Ease, EndsAreExactAndInputIsClamped) {
  for (const Curve& c : kCurves) {
    EXPECT_EQ(ease(c.ease, 0.0f), 0.0f) << ease_name(c.ease);
    EXPECT_EQ(ease(c.ease, 1.0f), 1.0f) << ease_name(c.ease);
    EXPECT_EQ(ease(c.ease, -3.0f), 0.0f) << ease_name(c.ease);
    EXPECT_EQ(ease(c.ease, 7.0f), 1.0f) << ease_name(c.ease);
  }
}

TEST(Ease, SpringOvershootsAndSettles) {
  float highest = 0.0f;
  // The peak must lie between 1.05 and 1.3: a visible overshoot, but a bounded one. By 0.95 the
  // curve has to be within 0.01 of its final value.
  for (int i = 0; i <= 100; ++i) highest = std::max(highest, ease(Ease::spring, i / 100.0f));
  EXPECT_GT(highest, 1.05f);
  EXPECT_LT(highest, 1.3f);
  EXPECT_EQ(ease(Ease::spring, 0.0f), 0.0f);
  EXPECT_EQ(ease(Ease::spring, 1.0f), 1.0f);
  EXPECT_NEAR(ease(Ease::spring, 0.95f), 1.0f, 0.01f);
}

TEST(Ease, PunchSwingsBothWaysAndReturnsToZero) {
  float highest = 0.0f, lowest = 0.0f;
  for (int i = 0; i <= 200; ++i) {
    highest = std::max(highest, punch_curve(i / 200.0f));
    lowest = std::min(lowest, punch_curve(i / 200.0f));
  }
  EXPECT_NEAR(highest, 1.0f, 0.05f);
  EXPECT_LT(lowest, -0.2f);
  EXPECT_EQ(punch_curve(0.0f), 0.0f);
  EXPECT_EQ(punch_curve(1.0f), 0.0f);
  // Through ease() punch also returns to 0, so whatever it drives ends where it began.
  EXPECT_EQ(ease(Ease::punch, 1.0f), 0.0f);
  EXPECT_LT(std::abs(punch_curve(0.97f)), 0.01f);
}

TEST(Ease, NamesParseAsGameDataWritesThem) {
  // Case is ignored, as the last two rows show.
  const std::pair<const char*, Ease> names[] = {
      {"linear", Ease::linear},           {"easeOutBounce", Ease::out_bounce},
      {"easeInOutSine", Ease::in_out_sine}, {"easeOutBack", Ease::out_back},
      {"easeOutElastic", Ease::out_elastic}, {"easeOutSine", Ease::out_sine},
      {"spring", Ease::spring},           {"punch", Ease::punch},
      {"EASEINQUAD", Ease::in_quad},      {"EaseInOutExpo", Ease::in_out_expo},
  };
  for (const auto& [name, curve] : names) EXPECT_EQ(ease_from_name(name), curve) << name;
  // The whole name has to match: a missing family, a missing direction, a trailing space or an
  // extra digit gives no curve, not the nearest one.
  for (const char* bad : {"", "easeOut", "bounce", "easeOutBounce ", "easeInOutSine2"}) {
    EXPECT_EQ(ease_from_name(bad), std::nullopt) << bad;
  }
}

TEST(Ease, EveryCurveRoundTripsThroughItsName) {
  // Walks the enum by number, which relies on values without gaps and on punch being the last. A
  // curve added after punch would be skipped.
  for (int i = 0; i <= static_cast<int>(Ease::punch); ++i) {
    const auto curve = static_cast<Ease>(i);
    EXPECT_EQ(ease_from_name(ease_name(curve)), curve) << ease_name(curve);
  }
}

}  // namespace
}  // namespace engine
