/*
 * Moves bodies by plain integration. Enabled bodies sit in a list kept per runtime, and step_all
 * walks it, turning the forces gathered by add_force into velocity and that velocity into a new
 * transform position. Each body remembers its own index in the list, so joining and leaving need
 * no search, but leaving changes the list's order.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "PhysicsWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constinit PerRuntime<std::vector<Rigidbody*>> live_value;

std::vector<Rigidbody*>& live() {
  return *live_value;
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass_);
  t.field("use_gravity", &Rigidbody::use_gravity_);
  t.field("is_kinematic", &Rigidbody::is_kinematic_);
  t.field("drag", &Rigidbody::drag_);
}

void Rigidbody::on_loaded() {
  // The negated comparison also refuses NaN. step_all and add_force divide by this value, so zero
  // must not get in.
  if (!(mass_ > 0)) throw std::invalid_argument("mass must be more than 0");
  if (!(drag_ >= 0)) throw std::invalid_argument("drag must be 0 or more");
}

Rigidbody::~Rigidbody() { unregister(); }

void Rigidbody::on_enable() {
  if (registry_index_ >= 0) return;
  registry_index_ = static_cast<int>(live().size());
  live().push_back(this);
}

void Rigidbody::on_disable() { unregister(); }

void Rigidbody::unregister() {
  if (registry_index_ < 0) return;
  auto& list = live();
  const auto i = static_cast<std::size_t>(registry_index_);
  // The last body fills the freed slot and learns its new index: with three bodies, removing index
  // 0 puts body 2 there. If this body is itself the last, both writes land on it, so the reset to
  // -1 must come afterwards.
  list[i] = list.back();
  list[i]->registry_index_ = registry_index_;
  list.pop_back();
  registry_index_ = -1;
}

void Rigidbody::set_velocity(glm::vec3 v) {
  if (!finite(v)) {
    log::errorf("Rigidbody on '{}': velocity must be finite; ignored", object().name());
    return;
  }
  velocity_ = v;
}

void Rigidbody::set_mass(float kg) {
  if (!(kg > 0) || !std::isfinite(kg)) {
    log::errorf("Rigidbody on '{}': mass must be more than 0; kept {}", object().name(), mass_);
    return;
  }
  mass_ = kg;
}

void Rigidbody::set_drag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    log::errorf("Rigidbody on '{}': drag must be 0 or more; kept {}", object().name(), drag_);
    return;
  }
  drag_ = d;
}

void Rigidbody::add_force(glm::vec3 force, ForceMode mode) {
  if (!finite(force)) {
    log::errorf("Rigidbody on '{}': force must be finite; ignored", object().name());
    return;
  }
  if (mode == ForceMode::impulse) {
    if (!is_kinematic_) velocity_ += force / mass_;
  } else {
    force_ += force;
  }
}

void Rigidbody::step_all(float dt) {
  if (!(dt > 0)) return;
  for (Rigidbody* r : live()) {
    const glm::vec3 force = r->force_;
    // Cleared before the skip below, so forces on a kinematic body do not pile up and fire when it
    // turns dynamic.
    r->force_ = glm::vec3(0.f);
    if (r->is_kinematic_ || r->object().is_destroying()) continue;
    glm::vec3 v = r->velocity_ + force / r->mass_ * dt;
    if (r->use_gravity_) v += gravity * dt;
    // Dividing, unlike multiplying by 1 - drag * dt, cannot reverse the velocity: drag 30 at dt
    // 0.1 leaves a quarter of it.
    if (r->drag_ > 0) v /= 1.f + r->drag_ * dt;
    Transform& t = r->transform();
    const glm::vec3 p = t.position() + v * dt;
    if (!finite(v) || !finite(p) || !detail::can_place(t)) continue;  // leave it rather than spread NaN
    r->velocity_ = v;
    t.set_position(p);
  }
}

}  // namespace engine
