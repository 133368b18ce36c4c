// The step: simulate, write dynamic bodies back, find the pairs Box2D leaves out, deliver events.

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

void PhysicsWorld::find_unpaired_overlaps() {
  // Box2D pairs nothing without a dynamic body; a kinematic body's trigger contacts with static
  // and kinematic colliders are found here.
  struct Finder final : b2QueryCallback {
    PhysicsWorld* self = nullptr;
    b2Fixture* fixture = nullptr;
    bool ReportFixture(b2Fixture* other) override {
      b2Body* ob = other->GetBody();
      if (ob == fixture->GetBody() || ob->GetType() == b2_dynamicBody) return true;
      if (!fixture->IsSensor() && !other->IsSensor()) return true;
      if (!self->contacts_.ShouldCollide(fixture, other)) return true;
      if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, fixture->GetBody()->GetTransform(),
                         ob->GetTransform()))
        return true;
      self->contacts_.mark_overlap(*fixture, *other, self->step_count_);
      return true;
    }
  } finder;
  finder.self = this;
  for (Rigidbody2D* rb : kinematic_) {
    b2Body* b = rb->body_;
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      finder.fixture = f;
      world_->QueryAABB(&finder, f->GetAABB(0));
    }
  }
}

}  // namespace engine::detail
