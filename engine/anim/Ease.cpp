/*
 * Maps progress t, normally 0 to 1, to an eased fraction for a chosen curve, and converts curves
 * to and from their text names. Most curves come from tweeny's easing functions, run from 0 to 1
 * so the result is the fraction itself; spring and punch are computed here. ease() pins both ends,
 * so every curve except punch starts at 0 and finishes at 1, while punch begins and ends at 0.
 * Name lookups in both directions scan one table.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include <easing.h>

namespace engine {
namespace {

using tweeny::easing;

// Pairs a curve with its text name. The lookups compare the stored fields and do not index by enum
// value, so a curve without a row could not be found by name and would be reported as "linear".
struct NamedEase {
  Ease curve;
  std::string_view name;
};

// One row per curve, in enum order.
constexpr std::array<NamedEase, 33> kNames{{
    {Ease::linear, "linear"},
    {Ease::in_quad, "easeInQuad"}, {Ease::out_quad, "easeOutQuad"}, {Ease::in_out_quad, "easeInOutQuad"},
    {Ease::in_cubic, "easeInCubic"}, {Ease::out_cubic, "easeOutCubic"}, {Ease::in_out_cubic, "easeInOutCubic"},
    {Ease::in_quart, "easeInQuart"}, {Ease::out_quart, "easeOutQuart"}, {Ease::in_out_quart, "easeInOutQuart"},
    {Ease::in_quint, "easeInQuint"}, {Ease::out_quint, "easeOutQuint"}, {Ease::in_out_quint, "easeInOutQuint"},
    {Ease::in_sine, "easeInSine"}, {Ease::out_sine, "easeOutSine"}, {Ease::in_out_sine, "easeInOutSine"},
    {Ease::in_expo, "easeInExpo"}, {Ease::out_expo, "easeOutExpo"}, {Ease::in_out_expo, "easeInOutExpo"},
    {Ease::in_circ, "easeInCirc"}, {Ease::out_circ, "easeOutCirc"}, {Ease::in_out_circ, "easeInOutCirc"},
    {Ease::in_back, "easeInBack"}, {Ease::out_back, "easeOutBack"}, {Ease::in_out_back, "easeInOutBack"},
    {Ease::in_elastic, "easeInElastic"}, {Ease::out_elastic, "easeOutElastic"},
    {Ease::in_out_elastic, "easeInOutElastic"},
    {Ease::in_bounce, "easeInBounce"}, {Ease::out_bounce, "easeOutBounce"}, {Ease::in_out_bounce, "easeInOutBounce"},
    {Ease::spring, "spring"},
    {Ease::punch, "punch"},
}};

// A quick overshoot that settles on 1: a damped cosine whose envelope reaches 0 at t = 1.
float spring_curve(float t) {
  // At t = 0 the product is 1 and the result 0. At t = 1/3 the cosine is -1 and the envelope about
  // 0.19 * 0.67, giving roughly 1.13, the overshoot. The factor (1 - t) is what brings the end to
  // exactly 1, since the exponential alone never reaches 0.
  return 1.0f - std::exp(-5.0f * t) * std::cos(3.0f * std::numbers::pi_v<float> * t) * (1.0f - t);
}

// Ignores letter case. The sizes are compared first because std::equal takes its length from the
// first range and would read past a shorter second one.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because std::tolower is undefined for negative values, which a
           // plain char can hold.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Swings around 0 and returns to it, which suits an offset added to a resting value more than a
// blend between two values.
float punch_curve(float t) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  // Five half-swings under a (1 - t)^2 envelope, scaled so the first swing reaches about 1.
  const float envelope = (1.0f - t) * (1.0f - t) / 0.81f;
  // At t = 0.1 the sine is 1 and the envelope 0.81 / 0.81, giving 1; at t = 0.3 the sine is -1 and
  // the envelope 0.49 / 0.81, giving about -0.6. Each swing is weaker than the one before.
  return std::sin(5.0f * std::numbers::pi_v<float> * t) * envelope;
}

// Results may leave the 0 to 1 range in the middle: back, elastic, spring and punch overshoot, so
// callers must not use the value as a clamped fraction or an index.
float ease(Ease curve, float t) {
  // Has to come before the end checks, which would return 1 at t = 1 where punch must be back at
  // 0.
  if (curve == Ease::punch) return punch_curve(t);
  // Penner's forms miss the ends by a hair for some families (expo); the ends are exact here.
  if (t <= 0.0f) return 0.0f;
  // Also covers progress past the end, so a step that runs over, such as t = 1.05, lands on the
  // target.
  if (t >= 1.0f) return 1.0f;
  switch (curve) {
    case Ease::linear: return t;
    case Ease::in_quad: return easing::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::out_quad: return easing::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_quad: return easing::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::in_cubic: return easing::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::out_cubic: return easing::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_cubic: return easing::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::in_quart: return easing::quarticIn.run(t, 0.0f, 1.0f);
    case Ease::out_quart: return easing::quarticOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_quart: return easing::quarticInOut.run(t, 0.0f, 1.0f);
    case Ease::in_quint: return easing::quinticIn.run(t, 0.0f, 1.0f);
    case Ease::out_quint: return easing::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_quint: return easing::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::in_sine: return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::out_sine: return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_sine: return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::in_expo: return easing::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::out_expo: return easing::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_expo: return easing::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::in_circ: return easing::circularIn.run(t, 0.0f, 1.0f);
    case Ease::out_circ: return easing::circularOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_circ: return easing::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::in_back: return easing::backIn.run(t, 0.0f, 1.0f);
    case Ease::out_back: return easing::backOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_back: return easing::backInOut.run(t, 0.0f, 1.0f);
    case Ease::in_elastic: return easing::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::out_elastic: return easing::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_elastic: return easing::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::in_bounce: return easing::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::out_bounce: return easing::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::in_out_bounce: return easing::bounceInOut.run(t, 0.0f, 1.0f);
    case Ease::spring: return spring_curve(t);
    // Already answered at the top; the case is listed so the switch names each curve in the table.
    case Ease::punch: break;
  }
  // Reached for a value outside the enum, which then behaves as linear, in line with the fallback
  // of ease_name().
  return t;
}

// Needs the full name apart from case: "EASEOUTQUAD" finds out_quad, while "outQuad" gives nullopt
// and leaves the fallback to the caller.
std::optional<Ease> ease_from_name(std::string_view name) {
  for (const NamedEase& row : kNames) {
    if (same_name(row.name, name)) return row.curve;
  }
  return std::nullopt;
}

std::string_view ease_name(Ease curve) {
  for (const NamedEase& row : kNames) {
    if (row.curve == curve) return row.name;
  }
  return "linear";
}

}  // namespace engine
