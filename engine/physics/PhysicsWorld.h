#pragma once
// Internal: the Box2D world, the live bodies and colliders, and the step that ties them to
// transforms.
//
// Rules it keeps:
//  - Box2D is never touched while it steps except by the contact listener, and game code never
//    runs inside Box2D: contact events are delivered after the step.
//  - sync() makes every body and fixture match its transform and settings; it runs before each
//    step and before each query, and calls no game code.
//  - A collider's fixture exists while the collider is enabled on an active object and its shape
//    is usable; it sits on the nearest ancestor rigidbody's body or on the collider's own static body.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "Contacts.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {

struct Pose2D {
  float x = 0, y = 0, angle = 0;  // world units, radians
  bool valid = false;
};
b2BodyType to_b2(BodyType2D t);
// World position and z rotation of a transform (false when not finite).
Pose2D world_pose(const Transform& t);

inline Collider2D* collider_of(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
// The rigidbody a body belongs to; nullptr for a collider's own static body.
inline Rigidbody2D* rigidbody_of(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

class PhysicsWorld {
 public:
  static PhysicsWorld& get();

  b2World& world() { return *world_; }
  ContactTracker& contacts() { return contacts_; }

  void add_body(Rigidbody2D& rb);
  void remove_body(Rigidbody2D& rb);
  void add_collider(Collider2D& c);
  // Takes the collider out; with `notify` its exits are delivered, as the last thing done.
  void remove_collider(Collider2D& c, bool notify);
  void apply_mass(Rigidbody2D& rb);
  void mark_mass_dirty(Rigidbody2D& rb);
  // Matches the body to its transform at the next sync even if the version did not change.
  void resync(Rigidbody2D& rb);
  // Keeps the list of kinematic bodies true after a body's type changed.
  void note_type(Rigidbody2D& rb);
  // The body may have been woken outside a step (switched on, pushed, moved): the next write-back
  // looks at it. Noted once until then, however often it is pushed while no step runs (a paused game).
  void note_woken(Rigidbody2D& rb);
  // Wakes a body that is not static and notes it as above.
  void wake(b2Body& b);
  // Checks `c` at the next sync even if its transform did not change.
  void queue(Collider2D& c);
  // A broad-phase proxy of a static or kinematic body may have come or gone (a fixture made or
  // released, a body switched on or off, given another type or destroyed): the overlap test lists
  // them again before its next use.
  void note_proxies_changed() { ++proxies_epoch_; }
  // A static body was placed anew: the boxes of its proxies may have moved.
  void note_static_moved() { ++static_moves_; }

  void sync();
  void step(float seconds);
  bool stepping() const { return stepping_; }

  bool layers_collide(int a, int b) const;
  void set_layer_collision(int a, int b, bool collide);
  int body_count() const { return world_->GetBodyCount(); }

  // The rigidbody a collider would sit on now (nearest on its object or an ancestor).
  static Rigidbody2D* find_host(const Collider2D& c);

 private:
  friend class engine::PerRuntime<PhysicsWorld>;  // each runtime makes its own
  PhysicsWorld();
  void sync_body(Rigidbody2D& rb);
  // Files `c` with the body it rides on (same object) or in the polled list.
  void place(Collider2D& c, Rigidbody2D* rides);
  void unplace(Collider2D& c);
  void sync_collider(Collider2D& c);
  void release_fixture(Collider2D& c);
  void release_own_body(Collider2D& c);
  void build_fixture(Collider2D& c, b2Body& body, const std::array<b2Vec2, 4>& corners);
  void write_back();
  void write_back(Rigidbody2D& rb);
  void find_unpaired_overlaps();
  // `other` is static or kinematic, either is a trigger, their layers meet and their shapes overlap.
  bool unpaired_overlap(b2Fixture& fixture, b2Fixture& other);
  void list_fixed_proxies();
#ifndef NDEBUG
  void check_unpaired_overlaps(b2Fixture& f, std::size_t marked);
#endif
  void wake_around(b2Body& body);
  void refilter_all();
  void renew_if_empty();

  std::array<std::uint32_t, 32> layer_masks_{};
  ContactTracker contacts_;
  std::unique_ptr<b2World> world_;  // replaced by a fresh one whenever its last body goes
  // Per body, kept flat beside bodies_ so that the per-step scans touch little memory.
  struct BodySlot {
    b2Body* body;
    const Transform* transform;
    unsigned seen_version;  // transform version the body was last matched to
  };
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Rigidbody2D*> woken_;  // see note_woken
  std::vector<BodySlot> slots_;
  std::vector<Collider2D*> colliders_;  // every registered collider
  std::vector<Collider2D*> polled_;     // watched on their own: they do not ride on their object's body
  std::vector<Collider2D*> queued_;     // changed by a setter since the last sync
  std::vector<Collider2D*> scratch_;
  std::vector<SceneObject*> moved_;           // taken from the transform journal at each sync
  std::vector<Rigidbody2D*> forced_;          // resynced whatever their transform says
  std::vector<Rigidbody2D*> kinematic_;       // their overlaps with static colliders are our own test
  std::vector<Rigidbody2D*> awake_;           // bodies awake after the last step
  std::vector<Rigidbody2D*> previous_awake_;
  std::vector<b2Body*> awake_bodies_;         // their bodies, for the contact tracker
  // The broad-phase proxies of static and kinematic bodies, for the kinematic bodies' overlap test
  // (see find_unpaired_overlaps); listed again when proxies_epoch_ moved on.
  struct FixedProxy {
    b2AABB fat;
    b2Fixture* fixture;
    b2Body* body;
    std::int32_t id;
  };
  // Per fixture of the kinematic bodies, in their order: the static proxies whose fat boxes met
  // `area`, picked from the list of `epoch` after the statics' `moves`-th move.
  struct NearStatics {
    b2Fixture* fixture = nullptr;
    b2AABB area{};
    unsigned epoch = 0, moves = 0;
    std::vector<std::uint32_t> picked;
  };
  std::vector<FixedProxy> static_proxies_, kinematic_proxies_;
  std::vector<NearStatics> near_statics_;
  unsigned proxies_epoch_ = 1;
  unsigned listed_epoch_ = 0;
  unsigned static_moves_ = 0;  // static bodies placed anew so far
  unsigned statics_read_ = 0;  // static_moves_ when the statics' boxes were last read
  unsigned synced_epoch_ = 0;
  unsigned host_epoch_ = 1;
  int mass_dirty_count_ = 0;
  bool layers_filtered_ = false;  // some pair of layers does not collide: fixtures need their layers
  std::uint32_t step_count_ = 0;
  bool stepping_ = false;
};

// Collider corners in the frame of `body`; false when they are not finite or the shape is too
// small for Box2D (every corner at least a linear slop from the others, area above slop squared).
bool corners_in_body(const Collider2D& c, const b2Transform& body, std::array<b2Vec2, 4>& out);
// Within float noise of each other; `share` narrows the noise allowed (0.5: half of it).
bool same_corners(const std::array<glm::vec2, 4>& built, const std::array<b2Vec2, 4>& now, float share = 1.f);

// True when a world position can be written to the transform (its parent's matrix is invertible).
bool can_place(const Transform& t);

// Components that never receive contact or pointer events (the physics components themselves).
bool is_physics_component(const Component& c);
// The component as a 2D body or collider, or nullptr (registered types answer by identity).
Rigidbody2D* as_body2d(Component& c);
Collider2D* as_collider2d(Component& c);
void set_physics_types(const TypeInfo* box, const TypeInfo* body2d, const TypeInfo* body3d);

}  // namespace engine::detail
