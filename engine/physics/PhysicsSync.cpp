// Matching bodies and fixtures to transforms and settings (runs before every step and query).

#include <algorithm>
#include <cmath>

#include "PhysicsWorld.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformJournal.h"

namespace engine::detail {
namespace {

// Same pose within float noise, so re-syncing an unchanged object does not wake or move its body.
bool near_pose(const Pose2D& p, const b2Transform& xf) {
  const float tol = 1e-5f * (1.f + std::abs(p.x) + std::abs(p.y));
  return std::abs(p.x - xf.p.x) <= tol && std::abs(p.y - xf.p.y) <= tol &&
         std::abs(std::remainder(p.angle - xf.q.GetAngle(), 2.f * b2_pi)) <= 1e-6f;
}

}  // namespace

Rigidbody2D* PhysicsWorld::find_host(const Collider2D& c) {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = as_body2d(*comp)) {
        if (rb->body_) return rb;
        break;  // the object's first body decides, as a lookup by type would
      }
  return nullptr;
}

void PhysicsWorld::sync() {
  // Bodies and polled colliders are looked at when the transform journal says their transforms
  // changed; riders when their body's did; setters queue theirs; a change of hosts rechecks everything.
  const bool everything = synced_epoch_ != host_epoch_ || layers_filtered_;  // layer changes bump no version
  synced_epoch_ = host_epoch_;
  TransformJournal::take(moved_);
  scratch_.clear();
  auto check_body = [&](Rigidbody2D& rb) {
    BodySlot& slot = slots_[static_cast<std::size_t>(rb.registry_index_)];
    const unsigned v = slot.transform->version();
    if (v == slot.seen_version) return;
    slot.seen_version = v;
    sync_body(rb);
    if (!everything) scratch_.insert(scratch_.end(), rb.riders_.begin(), rb.riders_.end());
  };
  if (everything) {
    for (Rigidbody2D* rb : bodies_) check_body(*rb);
    scratch_ = colliders_;
  } else {
    for (Rigidbody2D* rb : forced_)
      if (rb->registry_index_ >= 0) check_body(*rb);
    for (SceneObject* o : moved_)
      for (const auto& c : o->components()) {
        if (auto* rb = as_body2d(*c)) {
          if (rb->registry_index_ >= 0) check_body(*rb);
        } else if (auto* col = as_collider2d(*c); col && col->list_index_ >= 0 && !col->rides_) {
          scratch_.push_back(col);
        }
      }
    scratch_.insert(scratch_.end(), queued_.begin(), queued_.end());
  }
  forced_.clear();
  for (Collider2D* c : queued_) c->queued_ = false;
  queued_.clear();
  for (Collider2D* c : scratch_) sync_collider(*c);
  if (mass_dirty_count_ > 0)
    for (Rigidbody2D* rb : bodies_)
      if (rb->mass_dirty_) apply_mass(*rb);
}

void PhysicsWorld::sync_body(Rigidbody2D& rb) {
  const Pose2D p = world_pose(rb.object().transform());
  if (!p.valid) {
    if (!rb.bad_pose_logged_) log::errorf("Rigidbody2D on '{}': its position is not finite or too far out; the body stays where it was", rb.object().name());
    rb.bad_pose_logged_ = true;
    rb.pose_matched_ = false;
    return;
  }
  rb.bad_pose_logged_ = false;
  b2Body& b = *rb.body_;
  if (!near_pose(p, b.GetTransform())) {
    b.SetTransform(b2Vec2(p.x, p.y), p.angle);
    if (b.GetType() == b2_staticBody) {
      note_static_moved();
      wake_around(b);
    } else {
      wake(b);
    }
    rb.pose_matched_ = true;
  } else {
    // Left where it was: only an exact match lets its riders skip their shape check.
    rb.pose_matched_ = p.x == b.GetPosition().x && p.y == b.GetPosition().y && p.angle == b.GetAngle();
  }
  rb.last_x_ = b.GetPosition().x;
  rb.last_y_ = b.GetPosition().y;
  rb.last_angle_ = b.GetAngle();
}

void PhysicsWorld::sync_collider(Collider2D& c) {
  const Transform& t = c.object().transform();
  // On its body's own object the version was just read by sync_body.
  const unsigned v = c.rides_ ? slots_[static_cast<std::size_t>(c.rides_->registry_index_)].seen_version : t.version();
  // Layers only matter to the contact filter once some pair of layers is kept apart.
  const int layer = layers_filtered_ ? c.object().layer() : c.synced_layer_;
  if (!c.dirty_ && v == c.seen_version_ && c.host_epoch_ == host_epoch_) {
    if (layer != c.synced_layer_) {
      c.synced_layer_ = layer;
      if (c.fixture_) c.fixture_->Refilter();
    }
    return;
  }
  // Riding its body's own object, the shape stays put in the body's frame while that object only
  // moved and its body was put exactly where it went: the fixture is kept as it is. That holds when
  // the fixture was last matched in the same way well inside the noise the full check allows (so
  // the full check would keep it too); the reach keeps the coordinate limit.
  if (c.rides_ && c.fixture_ && !c.dirty_ && c.host_epoch_ == host_epoch_ && layer == c.synced_layer_ &&
      c.moves_freely_ && t.shape_version() == c.seen_shape_version_ && c.rides_->pose_matched_) {
    const b2Vec2 p = c.rides_->body_->GetPosition();
    if (std::abs(p.x) + c.reach_ <= limits::physics_coordinate && std::abs(p.y) + c.reach_ <= limits::physics_coordinate) {
      c.seen_version_ = v;
      return;
    }
  }
  const bool layer_changed = layer != c.synced_layer_;
  bool rebuild = c.rebuild_;
  c.seen_version_ = v;
  c.seen_shape_version_ = t.shape_version();
  c.host_epoch_ = host_epoch_;
  c.synced_layer_ = layer;
  c.dirty_ = c.rebuild_ = false;

  Rigidbody2D* host = find_host(c);
  if (host != c.host_ || (!host && !c.own_body_)) {
    release_fixture(c);
    if (host) release_own_body(c);
    c.host_ = host;
    rebuild = true;
  }
  place(c, host && &host->object() == &c.object() ? host : nullptr);
  b2Body* body = host ? host->body_ : c.own_body_;
  if (!host) {
    Pose2D p = world_pose(t);
    if (!p.valid) p = {0, 0, 0, true};  // the shape check below refuses a non-finite transform
    if (!body) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(p.x, p.y);
      def.angle = p.angle;
      body = c.own_body_ = world_->CreateBody(&def);
    } else if (!near_pose(p, body->GetTransform())) {
      body->SetTransform(b2Vec2(p.x, p.y), p.angle);
      note_static_moved();
      wake_around(*body);
    }
  }

  std::array<b2Vec2, 4> corners;
  if (!corners_in_body(c, body->GetTransform(), corners)) {
    release_fixture(c);
    if (!c.bad_shape_logged_)
      log::warningf("{} is too small, too far out or not finite to simulate; it takes no part in physics until it has a usable size",
                    c.describe());
    c.bad_shape_logged_ = true;
    return;
  }
  c.bad_shape_logged_ = false;
  const bool exact_pose = c.rides_ && c.rides_->pose_matched_;
  if (!rebuild && c.fixture_ && same_corners(c.built_corners_, corners)) {
    c.moves_freely_ = exact_pose && same_corners(c.built_corners_, corners, 0.5f);
    if (layer_changed) c.fixture_->Refilter();
    return;
  }
  release_fixture(c);
  build_fixture(c, *body, corners);
  c.moves_freely_ = exact_pose;
}

void PhysicsWorld::build_fixture(Collider2D& c, b2Body& body, const std::array<b2Vec2, 4>& corners) {
  b2PolygonShape shape;
  shape.Set(corners.data(), 4);
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1.f;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.is_trigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.fixture_ = body.CreateFixture(&def);
  if (body.GetType() != b2_dynamicBody) note_proxies_changed();
  c.reach_ = 0.f;
  for (std::size_t i = 0; i < 4; ++i) {
    c.built_corners_[i] = {corners[i].x, corners[i].y};
    c.reach_ = std::max(c.reach_, std::abs(corners[i].x) + std::abs(corners[i].y));
  }
  if (c.host_) mark_mass_dirty(*c.host_);
  // Sleeping bodies do not notice a fixture that appears or changes next to them.
  wake(body);
  wake_around(body);
}

void PhysicsWorld::wake_around(b2Body& body) {
  struct Waker final : b2QueryCallback {
    PhysicsWorld* self = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) self->wake(*f->GetBody());
      return true;
    }
  } waker;
  waker.self = this;
  if (!body.IsEnabled()) return;  // a disabled body has no proxies (and no AABBs) in the broad phase
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) world_->QueryAABB(&waker, f->GetAABB(0));
}

}  // namespace engine::detail
