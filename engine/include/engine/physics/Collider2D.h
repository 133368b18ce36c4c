#pragma once
// Colliders and the contact data the physics hands to behaviours.
//
// A collider takes part in the physics while its object is active and it is enabled. It moves
// with the nearest Rigidbody2D on its object or an ancestor; without one it is a static collider
// that follows its transform. Triggers report overlaps (trigger enter/stay/exit) and push nothing;
// two solid colliders report collisions (collision enter/stay/exit). Stay comes once a step while
// either body is awake (two resting, sleeping bodies report nothing until one moves). Exits come at
// once when a collider is disabled, deactivated or destroyed, and a trigger flag change turns a
// touching pair's exit of one kind into the other kind's enter. Events reach every behaviour of
// both objects, disabled ones too (so a contact can switch a behaviour on), but never a destroyed
// or inactive object. Pairs with no dynamic body report only when one is kinematic and one is a
// trigger; two static colliders never do.

#include <array>
#include <vector>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

class b2Fixture;
class b2Body;

namespace engine {

// An axis-aligned box in world units.
struct Bounds2D {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  glm::vec2 center() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
  // Half the size.
  glm::vec2 extents() const { return (max - min) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct ContactPoint2D {
  glm::vec2 point{0.f};   // world units
  glm::vec2 normal{0.f};  // unit vector pointing from the other collider towards this object
  float separation = 0;   // negative when the shapes overlap
};

// What a behaviour learns of a solid contact. The refs turn empty if their target is destroyed.
struct Collision2D {
  Ref<Collider2D> collider;        // the other collider
  Ref<Collider2D> own_collider;    // this object's collider in the contact
  Ref<SceneObject> object;         // the other collider's object
  Ref<Rigidbody2D> rigidbody;      // the other collider's body; empty for a static collider
  glm::vec2 relative_velocity{0};  // the other body's velocity minus this one's (world units/s)
  std::array<ContactPoint2D, 2> points{};
  int point_count = 0;             // 0 in exit events

  std::span<const ContactPoint2D> contacts() const {
    return {points.data(), static_cast<std::size_t>(point_count)};
  }
};

class Collider2D : public Behaviour {
 public:
  Collider2D();
  ~Collider2D() override;

  // A trigger reports overlaps and does not push. The change applies before the next step.
  bool is_trigger() const { return is_trigger_; }
  void set_trigger(bool on);
  // Centre of the shape relative to its default place, in the object's local units.
  glm::vec2 offset() const { return offset_; }
  void set_offset(glm::vec2 offset);
  // Surface friction (>= 0, default 0.4) and bounciness (0..1, default 0).
  float friction() const { return friction_; }
  void set_friction(float f);
  float bounciness() const { return bounciness_; }
  void set_bounciness(float b);

  // The body this collider moves with (on its object or an ancestor); nullptr for a static collider.
  Rigidbody2D* attached_rigidbody() const;
  // World box around the shape as its transform stands now.
  Bounds2D bounds() const;
  // Whether the world point lies inside the shape as its transform stands now.
  bool overlap_point(glm::vec2 world) const;
  // Whether the two are in contact (trigger or solid) as of the last physics step.
  bool is_touching(const Collider2D& other) const;

  // Corners of the shape in the object's local units, in order around the shape.
  virtual std::array<glm::vec2, 4> local_corners() const = 0;
  // The shape's corners in world units (the object's transform applied; z dropped).
  std::array<glm::vec2, 4> world_corners() const;

 protected:
  // Subclasses call this when their geometry changed; the physics rebuilds before the next step.
  void shape_changed();

  // Scene fields shared by every collider.
  bool is_trigger_ = false;
  glm::vec2 offset_{0.f};
  float friction_ = 0.4f;
  float bounciness_ = 0.f;

 private:
  friend class detail::PhysicsWorld;
  friend class detail::ContactTracker;
  friend class Rigidbody2D;
  void on_enable() final;
  void on_disable() final;
  void mark_dirty(bool rebuild);

  std::uint32_t seq_;                  // creation order: decides the order of contact events
  b2Fixture* fixture_ = nullptr;
  std::array<glm::vec2, 4> built_corners_{};  // corners the fixture was built from (body frame)
  b2Body* own_body_ = nullptr;         // static body of a collider without a rigidbody
  Rigidbody2D* host_ = nullptr;        // rigidbody whose body carries the fixture
  int registry_index_ = -1;
  unsigned seen_version_ = ~0u;        // transform version the fixture was last matched to
  unsigned seen_shape_version_ = ~0u;  // transform shape version of that match
  float reach_ = 0.f;                  // farthest built corner from the body's origin
  bool moves_freely_ = false;          // riding: moves alone keep the fixture (see the sync)
  unsigned host_epoch_ = 0;
  int synced_layer_ = 0;
  std::vector<std::uint64_t> pair_keys_;  // keys of the contact pairs that name this collider
  unsigned heard_hooks_ = 0;           // its object's contact hooks, as the contact tracker last read them
  Rigidbody2D* rides_ = nullptr;       // host on the collider's own object: checked with it
  int list_index_ = -1;                // slot in rides_->riders_ or in the polled list
  bool dirty_ = true;                  // recheck host and shape at the next sync
  bool rebuild_ = true;                // recreate the fixture at the next sync
  bool queued_ = false;                // in the world's dirty list
  bool bad_shape_logged_ = false;
};

}  // namespace engine
