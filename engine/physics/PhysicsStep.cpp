// The step: simulate, write dynamic bodies back, find the pairs Box2D leaves out, deliver events.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "PhysicsWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {
namespace {

constexpr int velocity_iterations = 8;
constexpr int position_iterations = 3;

}  // namespace

void PhysicsWorld::step(float seconds) {
  if (stepping_) {
    log::error("Physics2D: a step was asked for during a physics step (from a contact handler?); ignored");
    return;
  }
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  struct Flag {
    bool& f;
    explicit Flag(bool& x) : f(x) { f = true; }
    ~Flag() { f = false; }
  } flag(stepping_);
  sync();
  world_->Step(seconds, velocity_iterations, position_iterations);
  ++step_count_;
  write_back();
  find_unpaired_overlaps();
  contacts_.collect(step_count_, awake_bodies_);
  contacts_.deliver();
}

void PhysicsWorld::write_back() {
  // A body can have moved in this step only if it was awake at the last one, the engine woke it
  // since, or Box2D named it in this step: a contact of it began or ended (that wakes both bodies),
  // or it was in an island Box2D solved (that is how a resting pile wakes). Nothing else is read,
  // so resting bodies cost nothing. Bodies awake at the last step that sleep now moved before
  // falling asleep: they are written too.
  previous_awake_.swap(awake_);
  awake_.clear();
  awake_bodies_.clear();
  auto look_at = [this](Rigidbody2D* rb) {
    if (rb->written_step_ == step_count_ || rb->registry_index_ < 0) return;
    rb->written_step_ = step_count_;
    b2Body* b = rb->body_;
    if (b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody) {
      awake_.push_back(rb);
      awake_bodies_.push_back(b);
    }
    write_back(*rb);  // a pose that did not change costs a compare
  };
  for (Rigidbody2D* rb : previous_awake_) look_at(rb);
  for (Rigidbody2D* rb : woken_) {
    rb->woken_noted_ = false;
    look_at(rb);
  }
  woken_.clear();
  for (Rigidbody2D* rb : contacts_.touched()) look_at(rb);
  contacts_.touched().clear();
#ifndef NDEBUG
  // Checked builds prove the rule above on every step.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const b2Body* b = slots_[i].body;
    if (!b->IsAwake() || !b->IsEnabled() || b->GetType() == b2_staticBody || bodies_[i]->written_step_ == step_count_) continue;
    log::errorf("Physics2D: the body of '{}' woke unseen; its position was nearly left behind", bodies_[i]->object().name());
    look_at(bodies_[i]);
  }
#endif
}

void PhysicsWorld::write_back(Rigidbody2D& rb) {
  b2Body& b = *rb.body_;
  const b2Vec2 p = b.GetPosition();
  const float angle = b.GetAngle();
  if (p.x == rb.last_x_ && p.y == rb.last_y_ && angle == rb.last_angle_) return;
  Transform& t = rb.object().transform();
  if (!can_place(t)) return;
  // Fixtures on this body that matched their transforms still do after the body's own move.
  unsigned& seen = slots_[static_cast<std::size_t>(rb.registry_index_)].seen_version;
  const unsigned before = seen;
  std::array<Collider2D*, 8> in_sync{};
  std::size_t n = 0;
  for (b2Fixture* f = b.GetFixtureList(); f && n < in_sync.size(); f = f->GetNext()) {
    Collider2D* c = collider_of(f);
    if (c->rides_ ? c->seen_version_ == before : c->transform().version() == c->seen_version_) in_sync[n++] = c;
  }
  // A root's depth is its local one: no need to build its world matrix just to keep it.
  t.set_position({p.x, p.y, t.parent() ? t.position().z : t.local_position().z});
  if (angle != rb.last_angle_) {
    glm::vec3 e = t.euler_angles();
    e.z = glm::degrees(angle);
    t.set_euler_angles(e);
  }
  rb.last_x_ = p.x;
  rb.last_y_ = p.y;
  rb.last_angle_ = angle;
  rb.pose_matched_ = false;  // the object follows the body only up to rounding
  seen = t.version();
  for (std::size_t i = 0; i < n; ++i) in_sync[i]->seen_version_ = in_sync[i]->transform().version();
}

bool PhysicsWorld::unpaired_overlap(b2Fixture& fixture, b2Fixture& other) {
  b2Body* ob = other.GetBody();
  if (ob == fixture.GetBody() || ob->GetType() == b2_dynamicBody) return false;
  if (!fixture.IsSensor() && !other.IsSensor()) return false;
  if (!contacts_.ShouldCollide(&fixture, &other)) return false;
  return b2TestOverlap(fixture.GetShape(), 0, other.GetShape(), 0, fixture.GetBody()->GetTransform(), ob->GetTransform());
}

namespace {
// Above this many fixture and proxy pairs a step, each fixture walks the broad phase's tree instead.
constexpr std::size_t scan_limit = 512;
}  // namespace

void PhysicsWorld::list_fixed_proxies() {
  listed_epoch_ = proxies_epoch_;
  static_proxies_.clear();
  kinematic_proxies_.clear();
  struct Lister {
    PhysicsWorld* self;
    const b2BroadPhase* broad_phase;
    bool QueryCallback(std::int32_t id) {
      b2Fixture* f = static_cast<b2FixtureProxy*>(broad_phase->GetUserData(id))->fixture;
      b2Body* b = f->GetBody();
      if (b->GetType() == b2_staticBody) self->static_proxies_.push_back({broad_phase->GetFatAABB(id), f, b, id});
      else if (b->GetType() == b2_kinematicBody) self->kinematic_proxies_.push_back({b2AABB{}, f, b, id});
      return true;
    }
  };
  const b2BroadPhase& broad_phase = world_->GetContactManager().m_broadPhase;
  Lister lister{this, &broad_phase};
  b2AABB everywhere;
  everywhere.lowerBound.Set(-FLT_MAX, -FLT_MAX);
  everywhere.upperBound.Set(FLT_MAX, FLT_MAX);
  broad_phase.Query(&lister, everywhere);
  statics_read_ = static_moves_;
}

void PhysicsWorld::find_unpaired_overlaps() {
  // Box2D pairs nothing without a dynamic body; a kinematic body's trigger contacts with static
  // and kinematic colliders are found here, by testing their fat boxes against each kinematic
  // fixture's box as the broad phase's tree would test its leaves, without walking the tree. The
  // list of those proxies changes only when one comes or goes, and a proxy keeps its id when it
  // moves: kinematic ones are read afresh every step, static ones after a static body was placed.
  // Each fixture keeps the statics near it (within its own size around it) until it leaves that
  // area, so a step tests only those.
  if (kinematic_.empty()) return;
  if (listed_epoch_ != proxies_epoch_) list_fixed_proxies();
  std::size_t fixtures = 0;
  for (Rigidbody2D* rb : kinematic_)
    if (rb->body_->IsEnabled())
      for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  if (fixtures == 0) return;
  const bool scan = fixtures * (static_proxies_.size() + kinematic_proxies_.size()) <= scan_limit;
  if (scan) {
    const b2BroadPhase& broad_phase = world_->GetContactManager().m_broadPhase;
    for (FixedProxy& p : kinematic_proxies_) p.fat = broad_phase.GetFatAABB(p.id);
    if (statics_read_ != static_moves_) {
      statics_read_ = static_moves_;
      for (FixedProxy& p : static_proxies_) p.fat = broad_phase.GetFatAABB(p.id);
    }
  }
  struct Finder final : b2QueryCallback {
    PhysicsWorld* self = nullptr;
    b2Fixture* fixture = nullptr;
    bool ReportFixture(b2Fixture* other) override {
      if (self->unpaired_overlap(*fixture, *other)) self->contacts_.mark_overlap(*fixture, *other, self->step_count_);
      return true;
    }
  } finder;
  finder.self = this;
  std::size_t slot = 0;
  for (Rigidbody2D* rb : kinematic_) {
    b2Body* b = rb->body_;
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      if (!scan) {
        finder.fixture = f;
        world_->QueryAABB(&finder, box);
        continue;
      }
      if (slot == near_statics_.size()) near_statics_.emplace_back();
      NearStatics& near = near_statics_[slot++];
      if (near.fixture != f || near.epoch != listed_epoch_ || near.moves != static_moves_ || !near.area.Contains(box)) {
        const b2Vec2 size = box.upperBound - box.lowerBound;
        near.fixture = f;
        near.epoch = listed_epoch_;
        near.moves = static_moves_;
        near.area.lowerBound = box.lowerBound - size;
        near.area.upperBound = box.upperBound + size;
        near.picked.clear();
        for (std::size_t i = 0; i < static_proxies_.size(); ++i)
          if (b2TestOverlap(static_proxies_[i].fat, near.area)) near.picked.push_back(static_cast<std::uint32_t>(i));
      }
      [[maybe_unused]] std::size_t marked = 0;
      auto test = [&](const FixedProxy& p) {
        if (p.body == b || !b2TestOverlap(p.fat, box) || !unpaired_overlap(*f, *p.fixture)) return;
        contacts_.mark_overlap(*f, *p.fixture, step_count_);
        ++marked;
      };
      for (const std::uint32_t i : near.picked) test(static_proxies_[i]);
      for (const FixedProxy& p : kinematic_proxies_) test(p);
#ifndef NDEBUG
      check_unpaired_overlaps(*f, marked);
#endif
    }
  }
  near_statics_.resize(std::min(slot, near_statics_.size()));
}

#ifndef NDEBUG
void PhysicsWorld::check_unpaired_overlaps(b2Fixture& f, std::size_t marked) {
  // Checked builds walk the tree as well and prove that the list missed nothing.
  struct Finder final : b2QueryCallback {
    PhysicsWorld* self = nullptr;
    b2Fixture* fixture = nullptr;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* other) override {
      if (self->unpaired_overlap(*fixture, *other)) found.push_back(other);
      return true;
    }
  } finder;
  finder.self = this;
  finder.fixture = &f;
  world_->QueryAABB(&finder, f.GetAABB(0));
  if (finder.found.size() == marked) return;
  log::errorf("Physics2D: {} overlaps {} colliders, {} of them seen; the list of static and kinematic proxies is stale",
              collider_of(&f)->describe(), finder.found.size(), marked);
  for (b2Fixture* other : finder.found) contacts_.mark_overlap(f, *other, step_count_);
}
#endif

}  // namespace engine::detail
