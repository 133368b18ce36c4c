#pragma once
// A 2D rigid body. Dynamic bodies move their object under gravity and contacts; kinematic and
// static bodies follow their object's transform. Units: world units, seconds, degrees, kilograms.
// The body takes part while its object is active, the component enabled and `simulated` on; the
// colliders on the object and on descendants without a body of their own move with it. Moving the
// transform teleports the body before the next step (its velocity is kept).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Registry.h"
#include "engine/physics/ForceMode.h"

class b2Body;

namespace engine {

namespace detail {
class PhysicsWorld;
class ContactTracker;
}  // namespace detail
class Collider2D;

enum class BodyType2D { dynamic, kinematic, static_ };

// Scene value: "dynamic", "kinematic" or "static".
template <>
struct FieldTraits<BodyType2D> {
  static std::string kind() { return "body type"; }
  static bool read(const Json& j, BodyType2D& v, LoadContext&, std::string& err);
  static void copy(const BodyType2D& a, BodyType2D& b, const CopyContext&) { b = a; }
};
const char* body_type_name(BodyType2D type);

class Rigidbody2D : public Behaviour {
 public:
  ~Rigidbody2D() override;

  BodyType2D body_type() const { return type_; }
  void set_body_type(BodyType2D type);
  bool is_kinematic() const { return type_ == BodyType2D::kinematic; }
  // true makes the body kinematic, false dynamic.
  void set_is_kinematic(bool on) { set_body_type(on ? BodyType2D::kinematic : BodyType2D::dynamic); }

  // Multiplier of the world's gravity (1 falls normally, 0 floats). Non-finite values are refused.
  float gravity_scale() const { return gravity_scale_; }
  void set_gravity_scale(float scale);
  // Off: the body and its colliders leave the simulation and every query until switched on.
  bool simulated() const { return simulated_; }
  void set_simulated(bool on);

  // Linear velocity in world units per second (zero for static bodies).
  glm::vec2 velocity() const;
  void set_velocity(glm::vec2 v);
  // Counter-clockwise, degrees per second.
  float angular_velocity() const;
  void set_angular_velocity(float degrees_per_second);
  // Kilograms: the mass that was set, or the colliders' area at density 1 (1 without colliders).
  float mass() const;
  // A mass > 0 overrides the colliders' mass; 0 returns to it. Negative or non-finite values are refused.
  void set_mass(float kg);
  // Damping of linear and angular velocity (per second, >= 0).
  float linear_drag() const { return linear_drag_; }
  void set_linear_drag(float d);
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d);
  // A frozen body keeps its rotation whatever hits it.
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool on);

  // Pushes a dynamic body at its centre of mass (no effect on kinematic and static bodies).
  void add_force(glm::vec2 force, ForceMode mode = ForceMode::force);
  // World position (x, y) and rotation (degrees) of the body as last simulated or synced.
  glm::vec2 position() const;
  float rotation() const;
  bool is_awake() const;
  void wake_up();

  static void reflect(TypeBuilder<Rigidbody2D>& t);
  // Checks scene values (mass >= 0, drags >= 0); throws std::invalid_argument with the reason.
  void on_loaded() override;

 private:
  friend class detail::PhysicsWorld;
  friend class detail::ContactTracker;
  friend class Collider2D;
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void apply_enabled();
  b2Body* body() const { return body_; }

  // Scene fields.
  BodyType2D type_ = BodyType2D::dynamic;
  float gravity_scale_ = 1.f;
  bool simulated_ = true;
  float mass_ = 0.f;
  float linear_drag_ = 0.f;
  float angular_drag_ = 0.05f;
  bool freeze_rotation_ = false;

  // Physics state.
  b2Body* body_ = nullptr;
  int registry_index_ = -1;
  float last_x_ = 0, last_y_ = 0, last_angle_ = 0;  // pose last synced or written back (radians)
  std::uint32_t written_step_ = 0;
  bool woken_noted_ = false;  // in the physics world's woken list
  bool pose_matched_ = false; // the last sync put the body exactly at its object's pose
  bool mass_dirty_ = false;
  bool bad_pose_logged_ = false;
  std::vector<Collider2D*> riders_;  // colliders on this object that this body carries
  glm::vec2 initial_velocity_{0.f};
  float initial_angular_velocity_ = 0.f;
};

}  // namespace engine
