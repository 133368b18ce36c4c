#pragma once
// ParticleSystem: a particle emitter on a scene object (ParticleSim.h), simulated in world units
// in the frame's animate phase on game time, emitting at the object's world position. With
// `world_space` (the default) particles stay where they were emitted when the object moves;
// without it they move with the object. Direction, sizes and speeds are world values: the object's
// rotation and scale do not turn or grow them.
// Hiding the object or disabling the component removes its particles; showing or enabling it
// again starts a fresh cycle when `play_on_awake` is set.
// The render pipeline draws each visible system with draw(), in the order it chooses.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/ParticleSim.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Registry.h"
#include "engine/render/Color.h"

namespace engine {

class Renderer;

namespace anim_detail {
void advance_particles(float dt);
}

// A colour field: [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
struct ParticleColor {
  Color value = Color::white();
};

// A content-relative sprite path ("art/fx/star.svg"), checked when the scene loads.
struct SpritePath {
  std::string path;
};

class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();
  ~ParticleSystem() override;
  static void reflect(TypeBuilder<ParticleSystem>& t);

  // Scene fields, under these names; see ParticleConfig for each meaning. Call reconfigure()
  // after changing them at run time.
  float duration = 5.0f;          // "duration", seconds of one cycle
  bool looping = true;            // "looping"
  float rate = 10.0f;             // "rate", particles per second
  std::vector<ParticleBurst> bursts;  // "bursts": [{"time": 0, "count": 20}]
  FloatRange lifetime{1.0f, 1.0f};    // "lifetime": seconds, a number or [min, max]
  FloatRange speed{5.0f, 5.0f};       // "speed": world units per second
  glm::vec2 direction{0.0f, 1.0f};    // "direction"
  float spread = 0.0f;                // "spread": degrees, the cone's full width
  float spawn_radius = 0.0f;          // "spawn_radius": world units
  glm::vec2 gravity{0.0f, 0.0f};      // "gravity": world units per second squared
  float start_size = 1.0f;            // "start_size": world units
  float end_size = 1.0f;              // "end_size"
  ParticleColor start_color;          // "start_color"
  ParticleColor end_color;            // "end_color"
  FloatRange start_rotation{0.0f, 0.0f};    // "start_rotation": degrees
  FloatRange angular_velocity{0.0f, 0.0f};  // "angular_velocity": degrees per second
  int max_particles = 1000;           // "max_particles", at most 100000
  bool play_on_awake = true;          // "play_on_awake": plays whenever the object is shown
  bool world_space = true;            // "world_space"
  SpritePath sprite;                  // "sprite": each particle's picture; empty draws squares
  int seed = 0;                       // "seed": 0 takes a repeatable one, not the game's random

  // Starts a cycle (nothing while already emitting); ignored, with a warning, while the
  // component is disabled or its object hidden.
  void play();
  // Stops emitting; particles already out live out their lifetime.
  void stop();
  // Removes every particle at once.
  void clear();
  // True from play until stop, or until a one-shot cycle has ended and its last particle expired.
  bool is_playing() const;
  bool is_emitting() const { return sim_.is_emitting(); }
  std::size_t particle_count() const { return sim_.particles().size(); }
  // Living particles; positions in world units (relative to the object without world_space).
  std::span<const Particle> particles() const { return sim_.particles(); }
  // Applies changed fields: particles are removed and a playing system starts a fresh cycle.
  void reconfigure();

  // Draws the living particles, oldest first; `world_to_screen` maps world units to logical screen
  // pixels (Renderer.h). Draws nothing while inactive.
  void draw(Renderer& renderer, const glm::mat3& world_to_screen) const;
  // Every ParticleSystem alive, in creation order (the pipeline filters by is_active_and_enabled).
  static const std::vector<ParticleSystem*>& all();

  void on_loaded() override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend void anim_detail::advance_particles(float dt);
  ParticleConfig make_config() const;
  void simulate(float dt);

  ParticleSim sim_;
  bool configured_ = false;
  bool stopped_ = true;
};

template <>
struct FieldTraits<ParticleColor> {
  static std::string kind() { return "colour"; }
  static bool read(const Json& j, ParticleColor& v, LoadContext&, std::string& err);
  static void copy(const ParticleColor& a, ParticleColor& b, const CopyContext&) { b = a; }
};
template <>
struct FieldTraits<SpritePath> {
  static std::string kind() { return "sprite path"; }
  static bool read(const Json& j, SpritePath& v, LoadContext& ctx, std::string& err);
  static void copy(const SpritePath& a, SpritePath& b, const CopyContext&) { b = a; }
};
template <>
struct FieldTraits<FloatRange> {
  static std::string kind() { return "number or [min, max]"; }
  static bool read(const Json& j, FloatRange& v, LoadContext&, std::string& err);
  static void copy(const FloatRange& a, FloatRange& b, const CopyContext&) { b = a; }
};
template <>
struct FieldTraits<ParticleBurst> {
  static std::string kind() { return "burst"; }
  static bool read(const Json& j, ParticleBurst& v, LoadContext&, std::string& err);
  static void copy(const ParticleBurst& a, ParticleBurst& b, const CopyContext&) { b = a; }
};

}  // namespace engine
