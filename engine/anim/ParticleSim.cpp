/*
 * Simulates one emitter's particles on the CPU, without drawing them. configure() corrects the
 * settings and resets all state, play() starts the emission clocks, and update() first ages the
 * living particles, then emits what fell due during the frame. Two clocks run side by side: play
 * time, which paces the steady rate across cycles, and cycle time, which places the bursts and
 * returns to zero at each loop. Random draws come from one seeded state in a fixed order, so the
 * same settings, seed and frame times repeat the same effect.
 */
#include "engine/anim/ParticleSim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kTimeSlack = 1e-9;  // float frame times summed in double drift by less than this
constexpr double kNever = std::numeric_limits<double>::infinity();

float degrees_to_radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Size and colour are computed afresh from age, not accumulated, so frame length does not affect
// them. With sizes 2 to 0, a particle at age 0.5 of lifetime 2 has u = 0.25 and size 1.5.
void apply_life(Particle& p, const ParticleConfig& c) {
  const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  p.size = c.start_size + (c.end_size - c.start_size) * u;
  p.color = c.start_color + (c.end_color - c.start_color) * u;
}

}  // namespace

ParticleSim::ParticleSim(ParticleConfig config) { configure(std::move(config)); }

// Leaves the sim empty and not emitting, so a caller that wants it running must call play()
// afterwards. The duration is corrected before the bursts are checked against it.
void ParticleSim::configure(ParticleConfig c) {
  if (!std::isfinite(c.duration) || c.duration <= 0.0f) {
    log::warningf("ParticleSim: duration {} s is not above 0; using 1 s", c.duration);
    c.duration = 1.0f;
  }
  if (!std::isfinite(c.rate) || c.rate < 0.0f) {
    log::warningf("ParticleSim: rate {} per second is below 0; using 0", c.rate);
    c.rate = 0.0f;
  }
  if (!(c.lifetime.min > 0.0f) || !(c.lifetime.max > 0.0f)) {
    log::warningf("ParticleSim: lifetime {}..{} s must be above 0; using at least 0.01 s", c.lifetime.min,
                  c.lifetime.max);
    c.lifetime.min = std::max(c.lifetime.min, 0.01f);
    c.lifetime.max = std::max(c.lifetime.max, 0.01f);
  }
  if (c.max_particles < 0) {
    log::warningf("ParticleSim: max_particles {} is below 0; using 0", c.max_particles);
    c.max_particles = 0;
  }
  std::erase_if(c.bursts, [&](const ParticleBurst& b) {
    const bool bad = b.count < 0 || !std::isfinite(b.time) || b.time < 0.0f || b.time > c.duration;
    if (bad) {
      log::warningf("ParticleSim: a burst of {} at {} s lies outside the {} s cycle or is negative; dropped",
                    b.count, b.time, c.duration);
    }
    return bad;
  });
  // emit_until walks the bursts with a single forward index, so they must be in time order; the
  // stable sort keeps bursts of equal time in their given order.
  std::stable_sort(c.bursts.begin(), c.bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // A zero vector has no angle and atan2 would make it point right; up is used instead.
  if (glm::length(c.direction) <= 0.0f) c.direction = {0.0f, 1.0f};

  config_ = std::move(c);
  particles_.clear();
  particles_.reserve(static_cast<std::size_t>(config_.max_particles));
  emitting_ = false;
  play_time_ = cycle_time_ = 0.0;
  rate_emitted_ = emitted_ = 0;
  next_burst_ = 0;
  seed(config_.seed);
}

void ParticleSim::seed(std::uint64_t seed) { rng_ = seed; }

// Does nothing while already emitting, so repeated calls do not restart the cycle. Particles of an
// earlier run stay, and the random sequence carries on rather than starting over.
void ParticleSim::play() {
  if (emitting_) return;
  emitting_ = true;
  play_time_ = cycle_time_ = 0.0;
  rate_emitted_ = emitted_ = 0;
  next_burst_ = 0;
}

// Ends emission alone; update() goes on ageing and moving the particles already out.
void ParticleSim::stop() { emitting_ = false; }

void ParticleSim::clear() { particles_.clear(); }

float ParticleSim::random01() {
  // splitmix64: small, fast and the same on every platform for a given seed.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

float ParticleSim::random_in(FloatRange range) { return range.min + (range.max - range.min) * random01(); }

// Adds one particle that is already `age` seconds old. At the cap it returns before any random
// draw; emit_until still counts that emission as done, so it is not made up later. The order of
// the draws below is part of what a seed reproduces.
void ParticleSim::spawn(float age) {
  if (particles_.size() >= static_cast<std::size_t>(config_.max_particles)) return;
  const ParticleConfig& c = config_;
  Particle p;
  const float base = std::atan2(c.direction.y, c.direction.x);
  // Spread is the full angle of the fan: 90 gives offsets from -45 to 45 degrees around the
  // direction.
  const float angle = base + degrees_to_radians(random_in({-0.5f * c.spread, 0.5f * c.spread}));
  p.velocity = random_in(c.start_speed) * glm::vec2(std::cos(angle), std::sin(angle));
  p.position = emitter_;
  if (c.spawn_radius > 0.0f) {
    const float r = c.spawn_radius * std::sqrt(random01());  // sqrt: even over the disc's area
    const float theta = 2.0f * std::numbers::pi_v<float> * random01();
    p.position += r * glm::vec2(std::cos(theta), std::sin(theta));
  }
  p.lifetime = random_in(c.lifetime);
  p.rotation = random_in(c.start_rotation);
  p.angular_velocity = random_in(c.angular_velocity);
  ++emitted_;
  if (age >= p.lifetime) return;  // born and gone within this frame
  // Age it by the part of the frame after its emission.
  p.age = age;
  p.position += p.velocity * age + 0.5f * c.gravity * age * age;
  p.velocity += c.gravity * age;
  p.rotation += p.angular_velocity * age;
  apply_life(p, c);
  particles_.push_back(p);
}

// Emits everything due from the current cycle time up to `cycle_end`, in time order; `frame_end`
// is the play time at the end of this frame, from which each particle's age is measured.
void ParticleSim::emit_until(double cycle_end, double frame_end) {
  // Both clocks advance by the same span, so play_to is cycle_end expressed in play time.
  const double play_from = play_time_;
  const double play_to = play_from + (cycle_end - cycle_time_);
  const double rate = config_.rate;
  const auto& bursts = config_.bursts;
  for (;;) {
    double rate_at = kNever;
    if (rate > 0.0) {
      // Emission n falls at n / rate in play time: at 10 per second the first comes at 0.1 s, not
      // at 0. Computing it from the count avoids summing rounding errors and carries fractions
      // over cycle ends.
      const double t = static_cast<double>(rate_emitted_ + 1) / rate;
      if (t <= play_to + kTimeSlack) rate_at = t;
    }
    double burst_at = kNever;
    if (next_burst_ < bursts.size() && bursts[next_burst_].time <= cycle_end + kTimeSlack) {
      // Turns the burst's cycle time into play time so the two can be compared: with play_from 5,
      // cycle time 1 and a burst at 1.5, it is due at 5.5.
      burst_at = play_from + std::max(0.0, static_cast<double>(bursts[next_burst_].time) - cycle_time_);
    }
    if (rate_at == kNever && burst_at == kNever) break;
    // On a tie the burst goes first, and so gets the remaining room under max_particles.
    if (burst_at <= rate_at) {
      const float age = static_cast<float>(std::max(0.0, frame_end - burst_at));
      for (int i = 0; i < bursts[next_burst_].count; ++i) spawn(age);
      ++next_burst_;
    } else {
      spawn(static_cast<float>(std::max(0.0, frame_end - rate_at)));
      ++rate_emitted_;
    }
  }
  play_time_ = play_to;
  cycle_time_ = cycle_end;
}

void ParticleSim::update(float dt) {
  // The negated test also turns away NaN, which would otherwise spread into every position.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  const ParticleConfig& c = config_;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Position uses the velocity from before this step, so it must be updated first. Under
    // constant gravity the result does not depend on how the time is split into frames.
    p.position += p.velocity * dt + 0.5f * c.gravity * dt * dt;
    p.velocity += c.gravity * dt;
    p.rotation += p.angular_velocity * dt;
    apply_life(p, c);
  }
  // The dead leave before emission, which frees their places under the cap for this frame's
  // births.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  const double duration = c.duration;
  double remaining = dt;
  const double frame_end = play_time_ + remaining;
  // A long hitch would replay many whole cycles whose particles are long dead: skip those cycles.
  const double longest_life = std::max(c.lifetime.min, c.lifetime.max);
  // What remains after the skip must cover one longest life plus a cycle. With duration 1, longest
  // life 2, a 10 s frame and cycle time 0, dead_span is 7, whole is 6 and skip is 7, leaving 3 s
  // to replay.
  const double dead_span = remaining - longest_life - duration;
  if (c.looping && dead_span > 2.0 * duration) {
    const double to_boundary = duration - cycle_time_;
    const double whole = std::floor((dead_span - to_boundary) / duration);
    if (whole >= 1.0) {
      const double skip = to_boundary + whole * duration;
      play_time_ += skip;
      remaining -= skip;
      cycle_time_ = 0.0;
      next_burst_ = 0;
      // Counts the skipped emissions as done; otherwise emit_until would spawn each of them one by
      // one.
      rate_emitted_ = static_cast<std::uint64_t>(std::floor(play_time_ * c.rate + kTimeSlack));
    }
  }
  while (remaining > 0.0) {
    const double cycle_end = cycle_time_ + remaining;
    if (cycle_end < duration) {
      emit_until(cycle_end, frame_end);
      break;
    }
    // Time past the cycle's end carries into the next: at 0.9 of a 1 s cycle, a 0.25 s frame
    // leaves 0.15 s.
    remaining = cycle_end - duration;
    emit_until(duration, frame_end);
    if (!c.looping) {
      emitting_ = false;
      break;
    }
    cycle_time_ = 0.0;
    next_burst_ = 0;
  }
}

}  // namespace engine
