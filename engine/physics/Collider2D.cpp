/*
 * Holds a 2D collider's settings and answers geometric questions about it. A changed setting marks
 * the collider dirty and, while it is registered, queues it with PhysicsWorld; enabling and
 * disabling add and remove it there. Corners, bounds and point tests are worked out from the
 * current transform at each call, whereas is_touching returns what the contact tracker last
 * reported, so the two can disagree between steps.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "PhysicsWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Creation order within the runtime: it decides the order of contact events.
PerRuntime<std::uint32_t> next_seq{1u};

}  // namespace

// ContactTracker::key_of packs two of these numbers into one pair key, so they must stay unique
// within the runtime.
Collider2D::Collider2D() : seq_((*next_seq)++) {}

Collider2D::~Collider2D() {
  // Normally on_disable has already taken it out; this covers teardown paths that skip it.
  if (registry_index_ >= 0) detail::PhysicsWorld::get().remove_collider(*this, false);
}

void Collider2D::on_enable() { detail::PhysicsWorld::get().add_collider(*this); }

void Collider2D::on_disable() { detail::PhysicsWorld::get().remove_collider(*this, true); }

void Collider2D::set_trigger(bool on) {
  if (on == is_trigger_) return;
  is_trigger_ = on;
  mark_dirty(true);
}

void Collider2D::set_offset(glm::vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    log::errorf("{}: offset must be finite; ignored", describe());
    return;
  }
  offset_ = offset;
  shape_changed();
}

void Collider2D::set_friction(float f) {
  if (!(f >= 0) || !std::isfinite(f)) {
    log::errorf("{}: friction must be 0 or more; kept {}", describe(), friction_);
    return;
  }
  friction_ = f;
  mark_dirty(true);
}

void Collider2D::set_bounciness(float b) {
  // NaN fails both comparisons, so the negated form rejects it too.
  if (!(b >= 0 && b <= 1)) {
    log::errorf("{}: bounciness must be between 0 and 1; kept {}", describe(), bounciness_);
    return;
  }
  bounciness_ = b;
  mark_dirty(true);
}

void Collider2D::shape_changed() { mark_dirty(false); }

void Collider2D::mark_dirty(bool rebuild) {
  dirty_ = true;
  // A rebuild request sticks: an offset change after a friction change must not clear it.
  rebuild_ = rebuild_ || rebuild;
  if (registry_index_ >= 0) detail::PhysicsWorld::get().queue(*this);
}

Rigidbody2D* Collider2D::attached_rigidbody() const { return detail::PhysicsWorld::find_host(*this); }

std::array<glm::vec2, 4> Collider2D::world_corners() const {
  const glm::mat4& m = transform().local_to_world();
  std::array<glm::vec2, 4> out;
  const auto local = local_corners();
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec4 w = m * glm::vec4(local[i], 0.f, 1.f);
    out[i] = {w.x, w.y};
  }
  return out;
}

Bounds2D Collider2D::bounds() const {
  const auto c = world_corners();
  Bounds2D b{c[0], c[0]};
  for (const glm::vec2& p : c) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

bool Collider2D::overlap_point(glm::vec2 world) const {
  const auto c = world_corners();
  // Inside a convex quad: on the same side of every edge.
  int positive = 0, negative = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2 e = c[(i + 1) % 4] - c[i];
    const glm::vec2 d = world - c[i];
    const float cross = e.x * d.y - e.y * d.x;
    if (!std::isfinite(cross)) return false;
    if (cross > 0) ++positive;
    else if (cross < 0) ++negative;
  }
  // Only one sign may occur, and either will do, so a mirroring transform does not matter. For the
  // unit square, (0.5, 0.5) gives four positives and is inside; (2, 0.5) gives both signs and is
  // outside. A point on an edge adds a zero, which is not counted, so it is inside.
  return (positive == 0) != (negative == 0);
}

bool Collider2D::is_touching(const Collider2D& other) const {
  return detail::PhysicsWorld::get().contacts().touching(*this, other);
}

}  // namespace engine
