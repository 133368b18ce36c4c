#pragma once
// A small 3D rigid body for thrown objects: velocity, gravity (0, -9.81, 0) and linear drag,
// integrated into the object's world position every fixed step. It has no collisions.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  // World units per second.
  glm::vec3 velocity() const { return velocity_; }
  void set_velocity(glm::vec3 v);
  // Kilograms, > 0 (default 1).
  float mass() const { return mass_; }
  void set_mass(float kg);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on) { use_gravity_ = on; }
  // A kinematic body is not moved by its velocity, gravity or forces.
  bool is_kinematic() const { return is_kinematic_; }
  void set_is_kinematic(bool on) { is_kinematic_ = on; }
  // Linear damping per second (>= 0).
  float drag() const { return drag_; }
  void set_drag(float d);
  // Forces are summed and applied over the next fixed step; impulses change the velocity at once.
  void add_force(glm::vec3 force, ForceMode mode = ForceMode::force);

  static constexpr glm::vec3 gravity{0.f, -9.81f, 0.f};
  // Advances every enabled body on an active object by `dt` seconds (the physics hook calls it).
  static void step_all(float dt);

  static void reflect(TypeBuilder<Rigidbody>& t);
  // Checks scene values; throws std::invalid_argument with the reason.
  void on_loaded() override;

 private:
  void on_enable() override;
  void on_disable() override;
  void unregister();

  glm::vec3 velocity_{0.f};
  float mass_ = 1.f;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  float drag_ = 0.f;
  glm::vec3 force_{0.f};
  int registry_index_ = -1;
};

}  // namespace engine
