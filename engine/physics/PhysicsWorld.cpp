/*
 * Registers rigidbodies and colliders with the Box2D world, takes them out again, and keeps the
 * lists, masses and layer masks that go with them. Adding a body creates its Box2D body at once,
 * while a collider is only flagged and queued, and gets its fixture at the next sync. Adding or
 * removing a body raises the host epoch, which makes that sync recheck every collider's host.
 * Lists with stored indices are shrunk by moving the last entry into the gap, so their order is
 * not stable.
 */
#include "PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformJournal.h"

namespace engine::detail {
b2BodyType to_b2(BodyType2D t) {
  switch (t) {
    case BodyType2D::dynamic: return b2_dynamicBody;
    case BodyType2D::kinematic: return b2_kinematicBody;
    case BodyType2D::static_: return b2_staticBody;
  }
  // Reached only by a value outside the enumerators, which is treated as dynamic.
  return b2_dynamicBody;
}

Pose2D world_pose(const Transform& t) {
  // A root's world position is its local one; adding zero gives what its world matrix holds (a
  // negative zero comes out positive) without building that matrix.
  const glm::vec3 p = t.parent() ? t.position() : t.local_position() + glm::vec3(0.0f);
  // A quarter turn about z has q.z = q.w = 0.707, so the line below takes atan2(1, 0), which is
  // pi/2.
  const glm::quat q = t.rotation();
  // Direction of the rotated x axis, so x/y tilts do not leak into the angle.
  const float angle = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.y * q.y + q.z * q.z));
  // A NaN coordinate fails the <= comparisons below, so it needs no test of its own.
  Pose2D out{p.x, p.y, angle, false};
  // Beyond the coordinate limit Box2D's float arithmetic breaks down (and it asserts on some of it).
  out.valid = std::isfinite(angle) && std::fabs(p.x) <= limits::physics_coordinate &&
              std::fabs(p.y) <= limits::physics_coordinate;
  return out;
}

bool can_place(const Transform& t) {
  SceneObject* parent = t.parent();
  if (!parent) return true;
  // The determinant is zero when the parent's matrix flattens an axis, for example with a scale of
  // 0; no local position could then be worked out from a world one.
  const float det = glm::determinant(glm::mat3(parent->transform().local_to_world()));
  return std::isfinite(det) && det != 0.f;
}

constinit PerRuntime<PhysicsWorld> the_physics_world;

PhysicsWorld& PhysicsWorld::get() {
  return *the_physics_world;
}

PhysicsWorld::PhysicsWorld() : contacts_(layer_masks_, colliders_), world_(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))) {
  // The masks start as zeros, which would keep every pair of layers apart; all bits set lets every
  // pair collide.
  layer_masks_.fill(~0u);
  world_->SetContactListener(&contacts_);
  world_->SetContactFilter(&contacts_);
}

// --- registration --------------------------------------------------------------------------

void PhysicsWorld::add_body(Rigidbody2D& rb) {
  if (rb.body_) return;
  Pose2D pose = world_pose(rb.transform());
  if (!pose.valid) {
    log::errorf("Rigidbody2D on '{}': its position is not finite or too far out; the body starts at the origin", rb.object().name());
    pose = {0, 0, 0, true};
  }
  b2BodyDef def;
  def.type = to_b2(rb.type_);
  def.position.Set(pose.x, pose.y);
  def.angle = pose.angle;
  def.gravityScale = rb.gravity_scale_;
  def.linearDamping = rb.linear_drag_;
  def.angularDamping = rb.angular_drag_;
  def.fixedRotation = rb.freeze_rotation_;
  def.linearVelocity.Set(rb.initial_velocity_.x, rb.initial_velocity_.y);
  def.angularVelocity = glm::radians(rb.initial_angular_velocity_);
  def.enabled = false;  // on_enable switches it on
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.last_x_ = pose.x;
  rb.last_y_ = pose.y;
  rb.last_angle_ = pose.angle;
  mark_mass_dirty(rb);
  rb.registry_index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  // Storing the current version marks the body as already matched, so sync leaves it alone until
  // the transform changes or resync is called.
  slots_.push_back({rb.body_, &rb.object().transform(), rb.object().transform().version()});
  TransformJournal::watch(rb.object().transform());
  note_type(rb);
  ++host_epoch_;
}

void PhysicsWorld::remove_body(Rigidbody2D& rb) {
  if (!rb.body_) return;
  // Box2D deletes the body's fixtures with it: their colliders look for a new place at the next sync.
  while (!rb.riders_.empty()) place(*rb.riders_.back(), nullptr);
  for (Collider2D* c : colliders_)
    if (c->host_ == &rb) {
      // Cleared before DestroyBody frees the fixtures, so that release_fixture cannot destroy one
      // a second time. These colliders need no queueing, as the host epoch raised below has the
      // next sync visit them all.
      c->fixture_ = nullptr;
      c->host_ = nullptr;
      c->dirty_ = c->rebuild_ = true;
    }
  std::erase(awake_, &rb);
  std::erase(previous_awake_, &rb);
  std::erase(forced_, &rb);
  std::erase(kinematic_, &rb);
  TransformJournal::unwatch(rb.object().transform());
  world_->DestroyBody(rb.body_);  // its contacts end: Box2D names it once more
  rb.body_ = nullptr;
  note_proxies_changed();
  // Erased after DestroyBody, because ending the contacts can note the body again.
  std::erase(woken_, &rb);
  rb.woken_noted_ = false;
  std::erase(contacts_.touched(), &rb);
  renew_if_empty();
  if (rb.mass_dirty_) {
    rb.mass_dirty_ = false;
    --mass_dirty_count_;
  }
  const auto i = static_cast<std::size_t>(rb.registry_index_);
  bodies_[i] = bodies_.back();
  slots_[i] = slots_.back();
  bodies_[i]->registry_index_ = rb.registry_index_;
  bodies_.pop_back();
  slots_.pop_back();
  // Set last: when rb was itself the final entry, the line that renumbers the moved body has just
  // written rb's old index back.
  rb.registry_index_ = -1;
  ++host_epoch_;
}

void PhysicsWorld::add_collider(Collider2D& c) {
  if (c.registry_index_ >= 0) return;
  c.registry_index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  contacts_.note_collider_added();
  place(c, nullptr);
  c.dirty_ = c.rebuild_ = true;
  // Must follow the index assignment, since queue() ignores a collider without a registry index.
  queue(c);
}

void PhysicsWorld::queue(Collider2D& c) {
  if (c.queued_ || c.registry_index_ < 0) return;
  c.queued_ = true;
  queued_.push_back(&c);
}

void PhysicsWorld::unplace(Collider2D& c) {
  if (c.list_index_ < 0) return;
  // rides_ tells both which list holds the collider and whether its transform is watched on its
  // own, so it is read here before being cleared.
  if (!c.rides_) TransformJournal::unwatch(c.object().transform());
  std::vector<Collider2D*>& list = c.rides_ ? c.rides_->riders_ : polled_;
  const auto i = static_cast<std::size_t>(c.list_index_);
  // With A, B, C in the list and A leaving, C moves to slot 0 and takes over index 0.
  list[i] = list.back();
  list[i]->list_index_ = c.list_index_;
  list.pop_back();
  c.list_index_ = -1;
  c.rides_ = nullptr;
}

void PhysicsWorld::place(Collider2D& c, Rigidbody2D* rides) {
  // A null rides_ can mean polled or not filed at all; the index tells the two apart.
  if (c.list_index_ >= 0 && c.rides_ == rides) return;
  unplace(c);
  std::vector<Collider2D*>& list = rides ? rides->riders_ : polled_;
  if (!rides) TransformJournal::watch(c.object().transform());
  c.rides_ = rides;
  c.list_index_ = static_cast<int>(list.size());
  list.push_back(&c);
}

void PhysicsWorld::remove_collider(Collider2D& c, bool notify) {
  if (c.registry_index_ < 0) return;
  // The fixture goes first: release_fixture needs host_ to mark the mass dirty, and destroying the
  // own body first would leave fixture_ dangling.
  release_fixture(c);
  release_own_body(c);
  c.host_ = nullptr;
  unplace(c);
  if (c.queued_) {
    std::erase(queued_, &c);
    c.queued_ = false;
  }
  const auto i = static_cast<std::size_t>(c.registry_index_);
  colliders_[i] = colliders_.back();
  colliders_[i]->registry_index_ = c.registry_index_;
  colliders_.pop_back();
  c.registry_index_ = -1;
  contacts_.drop(c, notify);  // may run game code: nothing after this
}

void PhysicsWorld::release_fixture(Collider2D& c) {
  if (!c.fixture_) return;
  // The type is read while the fixture still exists. Dynamic bodies are left out because only
  // static and kinematic proxies are listed.
  if (c.fixture_->GetBody()->GetType() != b2_dynamicBody) note_proxies_changed();
  c.fixture_->GetBody()->DestroyFixture(c.fixture_);  // ends its touching contacts
  c.fixture_ = nullptr;
  if (c.host_) mark_mass_dirty(*c.host_);
}

void PhysicsWorld::release_own_body(Collider2D& c) {
  if (!c.own_body_) return;
  world_->DestroyBody(c.own_body_);
  c.own_body_ = nullptr;
  note_proxies_changed();
  renew_if_empty();
}

void PhysicsWorld::renew_if_empty() {
  // A world that held bodies keeps its allocator's free lists and tree nodes in the order the
  // last scene left them; a fresh one lays the next scene's bodies out as they are made, which
  // steps a resting room measurably faster. Settings carry over.
  if (world_->GetBodyCount() > 0 || world_->IsLocked()) return;
  // The old world is freed at the move below, so a reference from world() must not be kept across
  // a removal.
  auto fresh = std::make_unique<b2World>(world_->GetGravity());
  fresh->SetAllowSleeping(world_->GetAllowSleeping());
  fresh->SetWarmStarting(world_->GetWarmStarting());
  fresh->SetContinuousPhysics(world_->GetContinuousPhysics());
  fresh->SetSubStepping(world_->GetSubStepping());
  fresh->SetContactListener(&contacts_);
  fresh->SetContactFilter(&contacts_);
  world_ = std::move(fresh);
  note_proxies_changed();  // proxy ids start again
}

void PhysicsWorld::wake(b2Body& b) {
  if (b.GetType() == b2_staticBody) return;
  b.SetAwake(true);
  if (Rigidbody2D* rb = rigidbody_of(&b)) note_woken(*rb);
}

void PhysicsWorld::note_woken(Rigidbody2D& rb) {
  if (rb.woken_noted_) return;
  rb.woken_noted_ = true;
  woken_.push_back(&rb);
}

void PhysicsWorld::note_type(Rigidbody2D& rb) {
  note_proxies_changed();
  // Erasing before adding keeps at most one entry per body, however often this is called.
  std::erase(kinematic_, &rb);
  if (rb.body_ && rb.body_->GetType() == b2_kinematicBody) kinematic_.push_back(&rb);
}

void PhysicsWorld::resync(Rigidbody2D& rb) {
  if (rb.registry_index_ < 0) return;
  // A version that should not match the transform's makes sync run its check. A body queued twice
  // is matched once, as the first check stores the real version.
  slots_[static_cast<std::size_t>(rb.registry_index_)].seen_version = ~0u;
  forced_.push_back(&rb);
}

void PhysicsWorld::mark_mass_dirty(Rigidbody2D& rb) {
  if (rb.mass_dirty_) return;
  rb.mass_dirty_ = true;
  ++mass_dirty_count_;
}

void PhysicsWorld::apply_mass(Rigidbody2D& rb) {
  // The count drops only if the flag was set, so a direct call on a body that is not dirty leaves
  // it right.
  if (rb.mass_dirty_) {
    rb.mass_dirty_ = false;
    --mass_dirty_count_;
  }
  b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Mass is first worked out from the fixtures, built with density 1; a mass_ of zero or less
  // keeps that result.
  b->ResetMassData();
  if (rb.mass_ <= 0) return;
  b2MassData md;
  b->GetMassData(&md);
  if (b->GetFixtureList() && md.mass > 0) {
    // Inertia grows in step with mass. A 2 by 1 box has mass 2 and inertia 0.83 about its centre;
    // with mass_ 6 the factor is 3 and the inertia 2.5.
    md.I *= rb.mass_ / md.mass;
  } else {
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = rb.mass_;
  b->SetMassData(&md);
}

// --- layers --------------------------------------------------------------------------------

bool PhysicsWorld::layers_collide(int a, int b) const {
  // Also keeps the shift below within 32 bits, outside which it is undefined.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layer_masks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::errorf("Physics2D.set_layer_collision: layers {} and {} must be 0-31", a, b);
    return;
  }
  if (layers_collide(a, b) == collide) return;
  auto& ma = layer_masks_[static_cast<std::size_t>(a)];
  auto& mb = layer_masks_[static_cast<std::size_t>(b)];
  if (collide) {
    // Both masks change together, so the answer does not depend on the order of the layers: for 3
    // and 5, mask 3 gets bit 5 and mask 5 gets bit 3.
    ma |= 1u << b;
    mb |= 1u << a;
  } else {
    ma &= ~(1u << b);
    mb &= ~(1u << a);
  }
  layers_filtered_ = std::any_of(layer_masks_.begin(), layer_masks_.end(), [](std::uint32_t m) { return m != ~0u; });
  refilter_all();
}

void PhysicsWorld::refilter_all() {
  for (Collider2D* c : colliders_) {
    // Stored here so that the next sync sees no layer change and does not refilter again.
    c->synced_layer_ = c->object().layer();
    if (c->fixture_) c->fixture_->Refilter();
  }
}

}  // namespace engine::detail
