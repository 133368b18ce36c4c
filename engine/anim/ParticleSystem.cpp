/*
 * Emits and draws 2D particles for a scene object, with the particle motion itself left to sim_.
 * The component's fields take effect only when reconfigure() copies them into the simulation, so a
 * change made afterwards needs another call. play() and stop() steer emission, advance_particles()
 * steps each running system through simulate(), and draw() turns the resulting particles into
 * sprites or rectangles. World-space systems move the emitter with the object; the others simulate
 * around the origin and are shifted when drawn.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

PerRuntime<anim_detail::LiveList<ParticleSystem>>& live_slot() {
  static PerRuntime<anim_detail::LiveList<ParticleSystem>> list;
  return list;
}
anim_detail::LiveList<ParticleSystem>& live() { return *live_slot(); }

// Systems without a seed of their own get distinct, repeatable ones without drawing from the
// game's random numbers (which would shift every later draw of the game).
std::uint64_t next_seed() {
  static PerRuntime<std::uint64_t> n{0ull};  // each runtime's systems get the same seeds in the same order
  // The counter is raised before use, so the first system gets 1 times the constant, not 0. The
  // constant is odd, so the products stay distinct even after wrapping at 64 bits.
  return 0x9E3779B97F4A7C15ull * ++*n;
}

glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Storage for every particle is reserved up front; far beyond what a screen can show, a scene's
// number would only exhaust memory.
constexpr int kMostParticles = 100000;

}  // namespace

ParticleSystem::ParticleSystem() { live().add(this); }

ParticleSystem::~ParticleSystem() {
  if (auto* list = live_slot().find()) list->remove(this);  // not made again at teardown
}

// In creation order, inactive systems included. The reference is to the live list itself, so
// creating or destroying a system while looping over it invalidates the loop.
const std::vector<ParticleSystem*>& ParticleSystem::all() { return live().items(); }

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration);
  t.field("looping", &ParticleSystem::looping);
  t.field("rate", &ParticleSystem::rate);
  t.field("bursts", &ParticleSystem::bursts);
  t.field("lifetime", &ParticleSystem::lifetime);
  t.field("speed", &ParticleSystem::speed);
  t.field("direction", &ParticleSystem::direction);
  t.field("spread", &ParticleSystem::spread);
  t.field("spawn_radius", &ParticleSystem::spawn_radius);
  t.field("gravity", &ParticleSystem::gravity);
  t.field("start_size", &ParticleSystem::start_size);
  t.field("end_size", &ParticleSystem::end_size);
  t.field("start_color", &ParticleSystem::start_color);
  t.field("end_color", &ParticleSystem::end_color);
  t.field("start_rotation", &ParticleSystem::start_rotation);
  t.field("angular_velocity", &ParticleSystem::angular_velocity);
  t.field("max_particles", &ParticleSystem::max_particles);
  t.field("play_on_awake", &ParticleSystem::play_on_awake);
  t.field("world_space", &ParticleSystem::world_space);
  t.field("sprite", &ParticleSystem::sprite);
  t.field("seed", &ParticleSystem::seed);
}

ParticleConfig ParticleSystem::make_config() const {
  ParticleConfig c;
  c.duration = duration;
  c.looping = looping;
  c.rate = rate;
  c.bursts = bursts;
  c.lifetime = lifetime;
  c.start_speed = speed;
  c.direction = direction;
  c.spread = spread;
  c.spawn_radius = spawn_radius;
  c.gravity = gravity;
  c.start_size = start_size;
  c.end_size = end_size;
  c.start_color = rgba(start_color.value);
  c.end_color = rgba(end_color.value);
  c.start_rotation = start_rotation;
  c.angular_velocity = angular_velocity;
  c.max_particles = max_particles;
  // A seed of 0 means none was chosen; every call then takes the next number, so reconfiguring
  // such a system changes its seed.
  c.seed = seed != 0 ? static_cast<std::uint64_t>(seed) : next_seed();
  return c;
}

void ParticleSystem::reconfigure() {
  if (max_particles > kMostParticles) {
    log::warningf("{}: max_particles {} is more than {}; using {}", describe(), max_particles, kMostParticles,
                  kMostParticles);
    // Written back to the field, so 250000 becomes 100000 and later calls do not warn again.
    max_particles = kMostParticles;
  }
  // Taken before configure() so that a system that was emitting is started again with its new
  // settings.
  const bool was_playing = !stopped_ && sim_.is_emitting();
  sim_.configure(make_config());  // logs and corrects values out of range
  configured_ = true;
  if (was_playing) sim_.play();
}

void ParticleSystem::on_loaded() { reconfigure(); }

void ParticleSystem::on_enable() {
  // Skipped once on_loaded() has configured the system; a second pass would use up another number
  // when seed is 0.
  if (!configured_) reconfigure();
  if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
  sim_.stop();
  // Particles already out are dropped too, so none of them reappear when the system is enabled
  // again.
  sim_.clear();
  stopped_ = true;
}

void ParticleSystem::play() {
  if (!is_active_and_enabled()) {
    log::warningf("{}: not played: the particle system is disabled or its object inactive", describe());
    return;
  }
  if (!configured_) reconfigure();
  const glm::vec3 p = transform().position();
  // Placed before starting, so emission begins at the object's present position and not at the
  // last one simulated.
  sim_.set_emitter_position(world_space ? glm::vec2(p.x, p.y) : glm::vec2(0.0f));
  stopped_ = false;
  sim_.play();
}

void ParticleSystem::stop() {
  sim_.stop();
  stopped_ = true;
}

void ParticleSystem::clear() { sim_.clear(); }

bool ParticleSystem::is_playing() const { return !stopped_ && sim_.is_playing(); }

// Moves the emitter to the object before stepping. Whether the system is playing is not checked
// here; advance_particles() does that.
void ParticleSystem::simulate(float dt) {
  const glm::vec3 p = transform().position();
  sim_.set_emitter_position(world_space ? glm::vec2(p.x, p.y) : glm::vec2(0.0f));
  sim_.update(dt);
}

void ParticleSystem::draw(Renderer& renderer, const glm::mat3& world_to_screen) const {
  if (!is_active_and_enabled() || sim_.particles().empty()) return;
  glm::vec2 offset(0.0f);
  if (!world_space) {
    const glm::vec3 p = transform().position();
    // Only the object's position is applied, not its rotation or scale. A local particle at (0.5,
    // 0) on an object at (3, 2) is drawn at (3.5, 2) and moves along with it.
    offset = {p.x, p.y};
  }
  // Fetched once for the whole draw; with no path the empty Sprite selects plain rectangles below.
  const Sprite picture = sprite.path.empty() ? Sprite{} : renderer.textures().load(sprite.path);
  for (const Particle& q : sim_.particles()) {
    const float radians = glm::radians(q.rotation);
    // Size is folded into the rotation: at 90 degrees and size 2, c is 0 and s is 2, so the
    // particle's x axis becomes (0, 2).
    const float c = std::cos(radians) * q.size;
    const float s = std::sin(radians) * q.size;
    const glm::vec2 at = offset + q.position;
    // Particle to world: rotate, scale to its size, move to its place (columns of an affine 3x3).
    const glm::mat3 model(glm::vec3(c, s, 0.0f), glm::vec3(-s, c, 0.0f), glm::vec3(at, 1.0f));
    const Color colour{q.color.r, q.color.g, q.color.b, q.color.a};
    if (picture) {
      renderer.draw_sprite(picture, world_to_screen * model, {1.0f, 1.0f}, {0.5f, 0.5f}, colour, 1.0f, true);
    } else {
      renderer.draw_rect(world_to_screen * model, {1.0f, 1.0f}, {0.5f, 0.5f}, colour);
    }
  }
}

namespace anim_detail {

void advance_particles(float dt) {
  live().for_each([dt](ParticleSystem& p) {
    // Asks sim_ and not is_playing(), which turns false at once on stop(): a stopped system is
    // still stepped for as long as its simulation reports playing.
    if (!p.is_active_and_enabled() || p.object().is_destroying() || !p.sim_.is_playing()) return;
    p.simulate(dt);
  });
}

}  // namespace anim_detail
}  // namespace engine
