#pragma once
// A CPU particle emitter in 2D. Positions are in whatever space the emitter position is given in:
// keep it at (0, 0) to simulate around the emitter, or move it with the object to leave a trail
// in the world. Emission cycles last `duration` seconds and repeat while `looping`; a one-shot
// emitter stops emitting at the end of its cycle and its particles live on until they expire.
// Particles are emitted at even spacing in time (a particle emitted mid-frame has already aged
// by the rest of that frame), bursts fire once per cycle when the cycle's clock reaches them.
// `update` allocates nothing: storage for `max_particles` is reserved by `configure`.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A value drawn uniformly between min and max for each particle.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;
};

struct ParticleConfig {
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  float rate = 10.0f;     // particles per second
  std::vector<ParticleBurst> bursts;
  FloatRange lifetime{1.0f, 1.0f};      // seconds
  FloatRange start_speed{5.0f, 5.0f};   // units per second
  glm::vec2 direction{0.0f, 1.0f};      // need not be normalised
  float spread = 0.0f;                  // degrees: the full width of the cone around direction
  float spawn_radius = 0.0f;            // particles start anywhere in this circle round the emitter
  glm::vec2 gravity{0.0f, 0.0f};        // units per second squared
  float start_size = 1.0f, end_size = 1.0f;  // units; linear over each particle's life
  glm::vec4 start_color{1.0f}, end_color{1.0f};  // rgba 0..1; linear over each particle's life
  FloatRange start_rotation{0.0f, 0.0f};    // degrees
  FloatRange angular_velocity{0.0f, 0.0f};  // degrees per second
  int max_particles = 1000;                 // emission pauses while this many are alive
  std::uint64_t seed = 1;
};

struct Particle {
  glm::vec2 position{0.0f};
  glm::vec2 velocity{0.0f};
  float size = 1.0f;
  glm::vec4 color{1.0f};
  float rotation = 0.0f;  // degrees
  float angular_velocity = 0.0f;
  float age = 0.0f;       // seconds
  float lifetime = 1.0f;  // seconds
};

class ParticleSim {
 public:
  explicit ParticleSim(ParticleConfig config = {});

  // Replaces the settings (values out of range are logged and corrected), removes every particle,
  // stops emitting and reseeds the random numbers.
  void configure(ParticleConfig config);
  const ParticleConfig& config() const { return config_; }

  // Starts a new emission cycle; does nothing while already emitting.
  void play();
  // Stops emitting; particles already out live out their lifetime.
  void stop();
  // Removes every particle at once (emission goes on if it was on).
  void clear();
  void seed(std::uint64_t seed);

  bool is_emitting() const { return emitting_; }
  // True while emitting or while any particle is alive.
  bool is_playing() const { return emitting_ || !particles_.empty(); }

  // Where new particles start (see the top of this file).
  void set_emitter_position(glm::vec2 position) { emitter_ = position; }

  // Advances every particle and emits new ones; dt in seconds.
  void update(float dt);

  // The living particles, oldest first. Valid until the next update, configure or clear.
  std::span<const Particle> particles() const { return particles_; }
  // Particles emitted since the last play (including any that expired).
  std::uint64_t emitted_count() const { return emitted_; }
  // Seconds into the current emission cycle.
  float cycle_time() const { return static_cast<float>(cycle_time_); }

 private:
  void emit_until(double cycle_end, double frame_end);
  void spawn(float age);
  float random01();
  float random_in(FloatRange range);

  ParticleConfig config_;
  std::vector<Particle> particles_;
  std::size_t next_burst_ = 0;     // bursts are sorted by time; those before this fired this cycle
  glm::vec2 emitter_{0.0f};
  bool emitting_ = false;
  double play_time_ = 0.0;    // seconds since play, for the steady rate
  double cycle_time_ = 0.0;   // seconds into the current cycle, for bursts and the end
  std::uint64_t rate_emitted_ = 0;  // particles of the steady rate since play
  std::uint64_t emitted_ = 0;
  std::uint64_t rng_ = 0;
};

}  // namespace engine
