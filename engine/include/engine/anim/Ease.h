#pragma once
// Ease curves: a normalised time t in [0, 1] maps to a progress value.
// Every curve except `punch` gives exactly 0 at t = 0 and exactly 1 at t = 1; back, elastic and
// spring overshoot in between. `punch` starts and ends at 0 and swings towards 1 in between, so a
// tween eased with it shakes towards its target and settles back where it began.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  linear,
  in_quad, out_quad, in_out_quad,
  in_cubic, out_cubic, in_out_cubic,
  in_quart, out_quart, in_out_quart,
  in_quint, out_quint, in_out_quint,
  in_sine, out_sine, in_out_sine,
  in_expo, out_expo, in_out_expo,
  in_circ, out_circ, in_out_circ,
  in_back, out_back, in_out_back,
  in_elastic, out_elastic, in_out_elastic,
  in_bounce, out_bounce, in_out_bounce,
  spring,
  punch,
};

// Progress of `curve` at t; t is clamped to [0, 1] first.
float ease(Ease curve, float t);

// The decaying oscillation behind `Ease::punch`: 0 at both ends, first peak 1 near t = 0.1.
float punch_curve(float t);

// The curve named as game data names it: "linear", "easeOutBounce", "easeInOutSine", "spring",
// "punch", ... Letter case is ignored. nullopt for an unknown name.
std::optional<Ease> ease_from_name(std::string_view name);

// The data name of a curve ("easeOutBack"); the inverse of ease_from_name.
std::string_view ease_name(Ease curve);

}  // namespace engine
