#include "Contacts.h"

#include <algorithm>

#include "PhysicsWorld.h"
#include "engine/core/BehaviourAccess.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldAccess.h"

namespace engine::detail {
namespace {

// Behaviours of an object that override `hook`, at one moment, kept as refs so handlers may add
// or destroy components.
class Receivers {
 public:
  Receivers(const SceneObject& o, unsigned hook) {
    if (!(BehaviourAccess::contact_hooks(o) & hook)) return;
    for (const auto& c : o.components()) {
      const TypeInfo* t = c->type();
      if (t && !t->is_behaviour) continue;
      if (is_physics_component(*c)) continue;
      Behaviour* b = t ? static_cast<Behaviour*>(c.get()) : dynamic_cast<Behaviour*>(c.get());
      if (!b || !BehaviourAccess::has_hook(*b, hook)) continue;
      if (n_ < inline_.size()) inline_[n_++] = b;
      else more_.emplace_back(b);
    }
  }
  template <class F>
  void each(F&& f) const {
    for (std::size_t i = 0; i < n_; ++i)
      if (Behaviour* b = inline_[i].get()) f(*b);
    for (const auto& r : more_)
      if (Behaviour* b = r.get()) f(*b);
  }
  bool empty() const { return n_ == 0; }

 private:
  std::array<Ref<Behaviour>, 6> inline_{};
  std::size_t n_ = 0;
  std::vector<Ref<Behaviour>> more_;
};

// The hook bit of a phase: enter, stay, exit in that order for each kind.
unsigned hook_of(std::uint8_t what, bool trigger) {
  return (trigger ? detail::hook_trigger_enter : detail::hook_collision_enter) << what;
}

bool can_receive(const SceneObject& o) { return o.active_in_hierarchy() && !o.is_destroying(); }

}  // namespace

std::uint64_t ContactTracker::key_of(const Collider2D& a, const Collider2D& b) {
  // Ordering the numbers gives both argument orders the same key: 7 and 3, or 3 and 7, become (3
  // << 32) | 7.
  const std::uint64_t lo = std::min(a.seq_, b.seq_), hi = std::max(a.seq_, b.seq_);
  return (lo << 32) | hi;
}

ContactTracker::Pair* ContactTracker::find(std::uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

const ContactTracker::Pair* ContactTracker::find(std::uint64_t key) const {
  return const_cast<ContactTracker*>(this)->find(key);
}

ContactTracker::Pair& ContactTracker::get_or_add(Collider2D& a, Collider2D& b) {
  const std::uint64_t key = key_of(a, b);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
  if (it != pairs_.end() && it->key == key) return *it;
  Pair p;
  p.key = key;
  p.a = a.seq_ < b.seq_ ? &a : &b;
  p.b = a.seq_ < b.seq_ ? &b : &a;
  a.pair_keys_.push_back(key);
  b.pair_keys_.push_back(key);
  // Inserting at the lower bound keeps pairs_ sorted, which find() needs for its binary search.
  // The returned reference lasts only until pairs_ next grows or shrinks.
  return *pairs_.insert(it, p);
}

void ContactTracker::forget_key(Collider2D& c, std::uint64_t key) {
  auto& keys = c.pair_keys_;
  if (auto it = std::find(keys.begin(), keys.end(), key); it != keys.end()) {
    *it = keys.back();
    // The last key has filled the gap, so removal shifts nothing; the order of pair_keys_ carries
    // no meaning.
    keys.pop_back();
  }
}

// --- Box2D callbacks -----------------------------------------------------------------------

void ContactTracker::touch(b2Contact& contact) {
  // Only rigidbodies carry user data; a collider's own static body never wakes.
  for (b2Fixture* f : {contact.GetFixtureA(), contact.GetFixtureB()})
    if (Rigidbody2D* rb = rigidbody_of(f->GetBody())) touched_.push_back(rb);
}

void ContactTracker::PostSolve(b2Contact* contact, const b2ContactImpulse*) { touch(*contact); }

void ContactTracker::BeginContact(b2Contact* contact) {
  touch(*contact);
  Collider2D* a = collider_of(contact->GetFixtureA());
  Collider2D* b = collider_of(contact->GetFixtureB());
  if (!a || !b) return;
  Pair& p = get_or_add(*a, *b);
  changed_.push_back(p.key);
  ++p.box2d_touching;
  p.contact = contact;
  // Box2D's fixture order need not match the pair's, where a has the lower number, so the bodies
  // are swapped to match when it differs.
  const bool a_first = p.a == a;
  p.body_a = (a_first ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
  p.body_b = (a_first ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
  p.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  p.a_static = p.body_a->GetType() == b2_staticBody;
  p.b_static = p.body_b->GetType() == b2_staticBody;
}

void ContactTracker::EndContact(b2Contact* contact) {
  touch(*contact);
  Collider2D* a = collider_of(contact->GetFixtureA());
  Collider2D* b = collider_of(contact->GetFixtureB());
  if (!a || !b) return;
  if (Pair* p = find(key_of(*a, *b))) {
    changed_.push_back(p->key);
    // Clamped because a pair forgotten and made again starts at 0: an End for an earlier contact
    // would leave -1, and the next Begin would then only bring it to 0, which reads as not
    // touching.
    p->box2d_touching = std::max(0, p->box2d_touching - 1);
    // Another contact of the same pair may be the one ending, and then the cached one stays. The
    // cached one must be cleared here, as Box2D destroys the contact after this callback.
    if (p->contact == contact) {
      p->contact = nullptr;
      p->body_a = p->body_b = nullptr;
    }
  }
}

bool ContactTracker::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* a = collider_of(fa);
  const Collider2D* b = collider_of(fb);
  if (!a || !b) return true;
  // Bit n of a layer's mask allows contact with layer n: mask 5 (binary 101) lets layers 0 and 2
  // through but not layer 1.
  return (layer_masks_[static_cast<std::size_t>(a->synced_layer_)] >> b->synced_layer_) & 1u;
}

// --- state to events -----------------------------------------------------------------------

void ContactTracker::mark_overlap(b2Fixture& a, b2Fixture& b, std::uint32_t step) {
  Pair& p = get_or_add(*collider_of(&a), *collider_of(&b));
  // Several marks in one step note the key once.
  if (p.overlap_step != step) overlapped_.push_back(p.key);
  p.overlap_step = step;
  p.sensor = a.IsSensor() || b.IsSensor();
}

bool ContactTracker::touching(const Collider2D& a, const Collider2D& b) const {
  const Pair* p = find(key_of(a, b));
  return p && p->reported;
}

bool ContactTracker::heard(const Pair& p, What what, bool trigger) {
  const unsigned hook = hook_of(static_cast<std::uint8_t>(what), trigger);
  return ((p.a->heard_hooks_ | p.b->heard_hooks_) & hook) != 0;
}

void ContactTracker::refresh_hooks() {
  const unsigned epoch = BehaviourAccess::contact_hooks_epoch();
  if (!hooks_stale_ && epoch == hooks_epoch_) return;
  hooks_stale_ = false;
  hooks_epoch_ = epoch;
  stay_colliders_.clear();
  for (Collider2D* c : colliders_) {
    c->heard_hooks_ = BehaviourAccess::contact_hooks(c->object());
    if (c->heard_hooks_ & detail::hook_stays) stay_colliders_.push_back(c);
  }
}

ContactTracker::Event ContactTracker::make_event(const Pair& p, What what, bool trigger) const {
  Event e{p.key, what, trigger, p.entered_a, p.entered_b, false, Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)};
  if (!heard(p, what, trigger)) {
    // Nobody to hear it now: only an enter's bookkeeping will run, so nothing more is read.
    e.silent = true;
    return e;
  }
  if (p.a->fixture_) {
    const b2Vec2 v = p.a->fixture_->GetBody()->GetLinearVelocity();
    e.velocity_a = {v.x, v.y};
  }
  if (p.b->fixture_) {
    const b2Vec2 v = p.b->fixture_->GetBody()->GetLinearVelocity();
    e.velocity_b = {v.x, v.y};
  }
  if (what != What::exit && !trigger && p.contact) {
    b2WorldManifold wm;
    p.contact->GetWorldManifold(&wm);
    const bool flipped = collider_of(p.contact->GetFixtureA()) != p.a;
    e.normal = flipped ? glm::vec2(-wm.normal.x, -wm.normal.y) : glm::vec2(wm.normal.x, wm.normal.y);
    e.point_count = std::min(2, p.contact->GetManifold()->pointCount);
    for (int i = 0; i < e.point_count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      e.points[k] = {wm.points[i].x, wm.points[i].y};
      e.separations[k] = wm.separations[i];
    }
  }
  return e;
}

void ContactTracker::collect(std::uint32_t step, const std::vector<b2Body*>& awake_bodies) {
  refresh_hooks();
  events_.clear();
  candidates_.clear();
  candidates_.insert(candidates_.end(), changed_.begin(), changed_.end());
  candidates_.insert(candidates_.end(), overlapped_.begin(), overlapped_.end());
  candidates_.insert(candidates_.end(), overlapped_before_.begin(), overlapped_before_.end());
  changed_.clear();
  overlapped_before_.swap(overlapped_);
  overlapped_.clear();
  // Apart from the pairs named above, a pair can only have a stay to give: it needs an awake body
  // and an object that handles stays. Those pairs lie among the pairs of the colliders on awake
  // bodies and among those of the colliders whose objects handle stays: the shorter list is taken.
  auto many = [&] { return candidates_.size() * 4 >= pairs_.size(); };
  if (stay_colliders_.empty()) {
    // nobody asks for stays
  } else if (stay_colliders_.size() <= awake_bodies.size()) {
    for (std::size_t i = 0; i < stay_colliders_.size() && !many(); ++i) {
      const auto& keys = stay_colliders_[i]->pair_keys_;
      candidates_.insert(candidates_.end(), keys.begin(), keys.end());
    }
  } else {
    for (std::size_t i = 0; i < awake_bodies.size() && !many(); ++i)
      for (b2Fixture* f = awake_bodies[i]->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = collider_of(f)) candidates_.insert(candidates_.end(), c->pair_keys_.begin(), c->pair_keys_.end());
  }
  if (candidates_.empty()) return;

  // Either body awake; the bodies cached from the contact save chasing the colliders.
  auto awake = [](const Pair& p) {
    if (p.contact) return (!p.a_static && p.body_a->IsAwake()) || (!p.b_static && p.body_b->IsAwake());
    return (p.a->fixture_ && p.a->fixture_->GetBody()->IsAwake()) ||
           (p.b->fixture_ && p.b->fixture_->GetBody()->IsAwake());
  };
  bool any_dead = false;
  auto look_at = [&](Pair& p) {
    const bool touching = p.box2d_touching > 0 || p.overlap_step == step;
    const bool trigger = p.sensor;
    // Exits and stays nobody hears are not queued; an enter always is (it marks the sides entered).
    auto exit = [&] {
      Event e = make_event(p, What::exit, p.trigger);
      if (!e.silent) events_.push_back(e);
    };
    if (touching && !p.reported) {
      p.reported = true;
      p.trigger = trigger;
      p.entered_a = p.entered_b = false;
      events_.push_back(make_event(p, What::enter, trigger));
    } else if (touching && p.trigger != trigger) {
      exit();
      p.trigger = trigger;
      p.entered_a = p.entered_b = false;
      events_.push_back(make_event(p, What::enter, trigger));
    } else if (touching) {
      // Nothing changes between two sleeping bodies (or a sleeping one and a static one): no stay.
      if (heard(p, What::stay, trigger) && awake(p)) events_.push_back(make_event(p, What::stay, trigger));
    } else if (p.reported) {
      exit();
      p.reported = false;
    }
    if (!touching && !p.reported) {
      forget_key(*p.a, p.key);
      forget_key(*p.b, p.key);
      p.dead = any_dead = true;
    }
  };
  // In key order, as events have always come. With many candidates (a room that is all awake)
  // one walk over every pair is cheaper than sorting and finding them.
  if (many()) {
    for (Pair& p : pairs_) look_at(p);
  } else {
    std::sort(candidates_.begin(), candidates_.end());
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    for (const std::uint64_t key : candidates_)
      if (Pair* p = find(key)) look_at(*p);  // not found: dropped since
  }
  if (any_dead) std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
}

void ContactTracker::drop(Collider2D& c, bool notify) {
  hooks_stale_ = true;  // `c` may be among the stay colliders
  if (c.pair_keys_.empty()) return;
  std::vector<Event> exits;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (p.a == &c || p.b == &c) {
      if (notify && p.reported) {
        // A handler may have added a listener since the step: these two are read again.
        p.a->heard_hooks_ = BehaviourAccess::contact_hooks(p.a->object());
        p.b->heard_hooks_ = BehaviourAccess::contact_hooks(p.b->object());
        Event e = make_event(p, What::exit, p.trigger);
        if (!e.silent) exits.push_back(std::move(e));
      }
      forget_key(*p.a, p.key);
      forget_key(*p.b, p.key);
      continue;
    }
    if (kept != i) pairs_[kept] = p;
    ++kept;
  }
  pairs_.resize(kept);
  for (const Event& e : exits) deliver_one(e);
}

// --- delivery ------------------------------------------------------------------------------

void ContactTracker::deliver() {
  // Swapped out (capacity kept) so a handler's own contacts cannot disturb the walk.
  delivering_.swap(events_);
  events_.clear();
  for (const Event& e : delivering_) deliver_one(e);
  delivering_.clear();
}

void ContactTracker::deliver_one(const Event& e) {
  deliver_side(e, false);
  deliver_side(e, true);
}

void ContactTracker::deliver_side(const Event& e, bool side_b) {
  const Ref<Collider2D>& self_ref = side_b ? e.b : e.a;
  const Ref<Collider2D>& other_ref = side_b ? e.a : e.b;
  // Still deliverable: both colliders exist, the receiver is live, and an enter or stay still
  // describes the pair (a handler may have ended it).
  auto current = [&]() -> bool {
    Collider2D* self = self_ref.get();
    if (!self || !other_ref.get() || !can_receive(self->object())) return false;
    if (e.what == What::exit) return side_b ? e.entered_b : e.entered_a;
    const Pair* p = find(e.key);
    if (!p || !p->reported || p->trigger != e.trigger) return false;
    return e.what == What::enter || (side_b ? p->entered_b : p->entered_a);
  };
  if (!current()) return;
  if (e.what == What::enter) {
    Pair* p = find(e.key);
    (side_b ? p->entered_b : p->entered_a) = true;
  }
  if (e.silent) return;
  Collider2D& self = *self_ref.get();
  const Receivers receivers(self.object(), hook_of(static_cast<std::uint8_t>(e.what), e.trigger));
  if (receivers.empty()) return;

  Collision2D col;
  if (!e.trigger) {
    Collider2D& other = *other_ref.get();
    col.collider = &other;
    col.own_collider = &self;
    col.object = &other.object();
    col.rigidbody = other.host_;
    col.relative_velocity = side_b ? e.velocity_a - e.velocity_b : e.velocity_b - e.velocity_a;
    col.point_count = e.point_count;
    for (std::size_t i = 0; i < static_cast<std::size_t>(e.point_count); ++i)
      col.points[i] = {e.points[i], side_b ? e.normal : -e.normal, e.separations[i]};
  }
  static constexpr const char* trigger_hooks[] = {"on_trigger_enter_2d", "on_trigger_stay_2d", "on_trigger_exit_2d"};
  static constexpr const char* collision_hooks[] = {"on_collision_enter_2d", "on_collision_stay_2d", "on_collision_exit_2d"};
  const auto what = static_cast<std::size_t>(e.what);
  bool handler_ran = false;  // until one has, the check above still holds
  receivers.each([&](Behaviour& b) __attribute__((always_inline)) {
    if (handler_ran && !current()) return;
    handler_ran = true;
    Collider2D& other = *other_ref.get();
    if (e.trigger) {
      WorldAccess::call(b, trigger_hooks[what], [&] {
        switch (e.what) {
          case What::enter: b.on_trigger_enter_2d(other); break;
          case What::stay: b.on_trigger_stay_2d(other); break;
          case What::exit: b.on_trigger_exit_2d(other); break;
        }
      });
    } else {
      WorldAccess::call(b, collision_hooks[what], [&] {
        switch (e.what) {
          case What::enter: b.on_collision_enter_2d(col); break;
          case What::stay: b.on_collision_stay_2d(col); break;
          case What::exit: b.on_collision_exit_2d(col); break;
        }
      });
    }
  });
}

}  // namespace engine::detail
