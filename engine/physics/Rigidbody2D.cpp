/*
 * Keeps the component's settings and its Box2D body in step. awake hands the component to
 * PhysicsWorld; while body_ is null, velocities are held in the initial_ fields and position and
 * rotation come from the transform. Once there is a body, it answers for motion, and setters pass
 * their values on to it. PhysicsWorld is then told about changes that can wake the body, alter its
 * type or upset its mass.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <stdexcept>

#include <glm/trigonometric.hpp>

#include "PhysicsWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A NaN given to Box2D would spread through contacts to other bodies, so the setters refuse it
// here.
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

const char* body_type_name(BodyType2D type) {
  switch (type) {
    case BodyType2D::dynamic: return "dynamic";
    case BodyType2D::kinematic: return "kinematic";
    case BodyType2D::static_: return "static";
  }
  return "?";
}

bool FieldTraits<BodyType2D>::read(const Json& j, BodyType2D& v, LoadContext&, std::string& err) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Matching against body_type_name keeps reading in line with the names it returns. On failure
    // v is left as it was.
    for (BodyType2D t : {BodyType2D::dynamic, BodyType2D::kinematic, BodyType2D::static_})
      if (s == body_type_name(t)) {
        v = t;
        return true;
      }
  }
  err = "expected \"dynamic\", \"kinematic\" or \"static\"";
  return false;
}

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
  t.field("body_type", &Rigidbody2D::type_);
  t.field("gravity_scale", &Rigidbody2D::gravity_scale_);
  t.field("simulated", &Rigidbody2D::simulated_);
  t.field("mass", &Rigidbody2D::mass_);
  t.field("linear_drag", &Rigidbody2D::linear_drag_);
  t.field("angular_drag", &Rigidbody2D::angular_drag_);
  t.field("freeze_rotation", &Rigidbody2D::freeze_rotation_);
}

void Rigidbody2D::on_loaded() {
  // NaN fails each comparison, so the negated form refuses it as well.
  if (!(mass_ >= 0) || !std::isfinite(mass_)) throw std::invalid_argument("mass must be 0 (from the colliders) or more");
  if (!(linear_drag_ >= 0) || !(angular_drag_ >= 0)) throw std::invalid_argument("drags must be 0 or more");
}

Rigidbody2D::~Rigidbody2D() {
  if (body_) detail::PhysicsWorld::get().remove_body(*this);
}

void Rigidbody2D::awake() { detail::PhysicsWorld::get().add_body(*this); }
void Rigidbody2D::on_enable() { apply_enabled(); }
void Rigidbody2D::on_disable() { apply_enabled(); }

// Decides whether the body takes part in the simulation: the component must be active and enabled,
// and simulated_ set. on_enable, on_disable and set_simulated all end here, and a call that
// changes nothing returns before the resync.
void Rigidbody2D::apply_enabled() {
  if (!body_) return;
  const bool on = is_active_and_enabled() && simulated_;
  if (body_->IsEnabled() == on) return;
  body_->SetEnabled(on);  // off: its contacts end (exits follow the next step)
  detail::PhysicsWorld::get().note_proxies_changed();
  if (on) {
    detail::PhysicsWorld::get().resync(*this);  // it may have been moved while out
    detail::PhysicsWorld::get().wake(*body_);
  }
}

void Rigidbody2D::set_body_type(BodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(detail::to_b2(type));
  detail::PhysicsWorld::get().note_type(*this);
  detail::PhysicsWorld::get().note_woken(*this);
  // SetType makes Box2D recompute the mass from the fixtures, so apply_mass has to come after it.
  detail::PhysicsWorld::get().apply_mass(*this);
}

void Rigidbody2D::set_gravity_scale(float scale) {
  if (!std::isfinite(scale)) {
    log::errorf("Rigidbody2D on '{}': gravity scale must be a number; kept {}", object().name(), gravity_scale_);
    return;
  }
  if (scale == gravity_scale_) return;
  gravity_scale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  if (body_->GetType() == b2_dynamicBody) detail::PhysicsWorld::get().wake(*body_);  // a sleeping body would not notice
}

void Rigidbody2D::set_simulated(bool on) {
  simulated_ = on;
  apply_enabled();
}

glm::vec2 Rigidbody2D::velocity() const {
  if (!body_) return initial_velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::set_velocity(glm::vec2 v) {
  if (!finite(v)) {
    log::errorf("Rigidbody2D on '{}': velocity must be finite; ignored", object().name());
    return;
  }
  if (body_) {
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
    // Box2D wakes a sleeping body itself when given a non-zero velocity, so PhysicsWorld is told
    // after the fact.
    detail::PhysicsWorld::get().note_woken(*this);
  } else {
    initial_velocity_ = v;
  }
}

// Degrees per second on this side, radians in Box2D: 180 is passed on as about 3.14 and read back
// as 180. The value held before a body exists is already in degrees and is returned unconverted.
float Rigidbody2D::angular_velocity() const {
  return body_ ? glm::degrees(body_->GetAngularVelocity()) : initial_angular_velocity_;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
  if (!std::isfinite(degrees_per_second)) {
    log::errorf("Rigidbody2D on '{}': angular velocity must be finite; ignored", object().name());
    return;
  }
  if (body_) {
    body_->SetAngularVelocity(glm::radians(degrees_per_second));
    detail::PhysicsWorld::get().note_woken(*this);
  } else {
    initial_angular_velocity_ = degrees_per_second;
  }
}

float Rigidbody2D::mass() const {
  // Box2D reports a mass of 0 for static and kinematic bodies, so for those the configured value
  // is returned instead.
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

void Rigidbody2D::set_mass(float kg) {
  if (!(kg >= 0) || !std::isfinite(kg)) {
    log::errorf("Rigidbody2D on '{}': mass must be 0 (from the colliders) or more; kept {}", object().name(), mass_);
    return;
  }
  mass_ = kg;
  detail::PhysicsWorld::get().apply_mass(*this);
}

void Rigidbody2D::set_linear_drag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    log::errorf("Rigidbody2D on '{}': linear drag must be 0 or more; kept {}", object().name(), linear_drag_);
    return;
  }
  linear_drag_ = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::set_angular_drag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    log::errorf("Rigidbody2D on '{}': angular drag must be 0 or more; kept {}", object().name(), angular_drag_);
    return;
  }
  angular_drag_ = d;
  if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::set_freeze_rotation(bool on) {
  if (on == freeze_rotation_) return;
  freeze_rotation_ = on;
  if (!body_) return;
  body_->SetFixedRotation(on);  // resets the mass data
  detail::PhysicsWorld::get().apply_mass(*this);
}

void Rigidbody2D::add_force(glm::vec2 force, ForceMode mode) {
  if (!finite(force)) {
    log::errorf("Rigidbody2D on '{}': force must be finite; ignored", object().name());
    return;
  }
  // Unlike a velocity, a force given before the body exists is dropped, not stored. Box2D ignores
  // forces on bodies that are not dynamic, so returning here also avoids reporting a wake that did
  // not happen.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // An impulse changes the velocity at once, by 5 for an impulse of 10 on mass 2, while a force is
  // summed up until the next step. The true argument wakes a sleeping body, which would otherwise
  // ignore the push.
  if (mode == ForceMode::impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  else body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  detail::PhysicsWorld::get().note_woken(*this);
}

glm::vec2 Rigidbody2D::position() const {
  if (!body_) {
    const glm::vec3 p = transform().position();
    return {p.x, p.y};
  }
  return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::rotation() const {
  return body_ ? glm::degrees(body_->GetAngle()) : transform().euler_angles().z;
}

// A disabled body can still carry Box2D's awake flag, so both are checked.
bool Rigidbody2D::is_awake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody2D::wake_up() {
  if (body_) detail::PhysicsWorld::get().wake(*body_);
}

}  // namespace engine
