/*
 * Holds each object's local position, Euler angles and scale and derives world values from them
 * through the chain of parents. Setters store local values and call mark_dirty() for the subtree;
 * local_to_world() and local_rotation() rebuild their caches on the next read. version_ counts
 * changes, shape_version_ leaves out pure moves, and watched transforms also go to the
 * TransformJournal. An object without a parent sits in the World's root lists, so set_parent()
 * moves it between those and a parent's children_.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "TransformJournal.h"
#include "WorldAccess.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

glm::quat euler_to_quat(glm::vec3 deg) {
  const glm::vec3 r = glm::radians(deg);
  // The flat case: with x and y exactly +0 the y and x factors are the identity, and starting from it
  // gives the very bits of the full product (signs of zero included).
  if (std::bit_cast<std::uint32_t>(deg.x) == 0 && std::bit_cast<std::uint32_t>(deg.y) == 0)
    return glm::quat(1.f, 0.f, 0.f, 0.f) * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // z first, then x, then y (as rotations about fixed axes: q = qy * qx * qz).
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Brings an angle into [0, 360) and snaps rounding noise at both ends to 0: -90 becomes 270, while
// 359.9997 and 0.0003 both become 0.
float wrap360(float a) {
  float w = std::fmod(a, 360.f);
  if (w < 0) w += 360.f;
  if (w >= 359.9995f) w = 0.f;
  return std::abs(w) < 5e-4f ? 0.f : w;
}

glm::vec3 quat_to_euler(glm::quat q) {
  // Inverse of euler_to_quat (y * x * z order); x is the pitch in [-90, 90].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push this element slightly past 1 in magnitude, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // From about 89.2 degrees of pitch, y and z turn about nearly the same axis and cannot be told
    // apart reliably, so z is fixed at 0 and y takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

}  // namespace

void Transform::changed() {
  ++version_;
  if (watchers_ > 0) detail::TransformJournal::note(*this);
}

// Walks the whole subtree even below nodes that are already dirty, because each descendant's
// version and journal entry must follow this change too. local_to_world() relies on it: a clean
// child never asks whether its parent moved.
void Transform::mark_dirty(bool shape) {
  dirty_ = true;
  if (shape) ++shape_version_;
  changed();
  for (SceneObject* c : children_) c->transform().mark_dirty(shape);
}


void Transform::set_local_position(glm::vec3 p) {
  local_position_ = p;
  mark_dirty(false);
}

void Transform::set_local_euler_angles(glm::vec3 degrees) {
  local_euler_ = degrees;
  rotation_dirty_ = true;
  mark_dirty(true);
}

glm::quat Transform::local_rotation() const {
  if (rotation_dirty_) {
    local_rotation_ = euler_to_quat(local_euler_);
    rotation_dirty_ = false;
  }
  return local_rotation_;
}

void Transform::set_local_scale(glm::vec3 s) {
  local_scale_ = s;
  mark_dirty(true);
}

// Size does not enter the matrix or reach the children, so only the counters move and the cached
// matrix stays valid.
void Transform::set_size(glm::vec2 s) {
  size_ = s;
  has_rect_ = true;
  ++shape_version_;
  changed();
}

void Transform::set_pivot(glm::vec2 p) {
  pivot_ = p;
  has_rect_ = true;
  ++shape_version_;
  changed();
}

// Recursion stops at the first clean ancestor, which answers from its cache. The returned
// reference points at that cache, so its contents change when a later read rebuilds it.
const glm::mat4& Transform::local_to_world() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), local_position_) * glm::mat4_cast(local_rotation()) *
                      glm::scale(glm::mat4(1.f), local_scale_);
    world_ = parent_ ? parent_->transform().local_to_world() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

glm::vec3 Transform::transform_point(glm::vec3 local) const { return glm::vec3(local_to_world() * glm::vec4(local, 1)); }

glm::vec3 Transform::inverse_transform_point(glm::vec3 world) const {
  return glm::vec3(world_to_local() * glm::vec4(world, 1));
}

glm::vec3 Transform::position() const { return glm::vec3(local_to_world()[3]); }

void Transform::set_position(glm::vec3 world) {
  if (parent_) set_local_position(parent_->transform().inverse_transform_point(world));
  else set_local_position(world);
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->transform().rotation() * local_rotation() : local_rotation();
}

// The Euler angles are what is stored, so the quaternion is converted to angles and
// local_rotation() later rebuilds it from them, equal up to rounding and sign.
void Transform::set_rotation(glm::quat world) {
  glm::quat local = parent_ ? glm::inverse(parent_->transform().rotation()) * world : world;
  set_local_euler_angles(quat_to_euler(local));
}

glm::vec3 Transform::euler_angles() const {
  if (!parent_) {
    glm::vec3 e = local_euler_;
    if (e.x == 0 && e.y == 0) return {0, 0, wrap360(e.z)};  // the usual 2D case, exact
  }
  return quat_to_euler(rotation());
}

void Transform::set_euler_angles(glm::vec3 degrees) {
  if (!parent_) set_local_euler_angles(degrees);
  else set_rotation(euler_to_quat(degrees));
}

// Multiplies local scales axis by axis and ignores rotation: 2 under a parent of 3 gives 6, even
// if the parent's rotation makes the real matrix skewed.
glm::vec3 Transform::lossy_scale() const {
  glm::vec3 s = local_scale_;
  for (SceneObject* p = parent_; p; p = p->transform().parent_) s *= p->transform().local_scale_;
  return s;
}

SceneObject* Transform::child(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Afterwards the object is in neither a children_ list nor the roots, and nothing is marked dirty;
// the caller must link it again or delete it.
void Transform::detach_from_parent() {
  if (parent_) {
    auto& siblings = parent_->transform().children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    parent_ = nullptr;
  } else {
    WorldAccess::remove_root(World::get(), &owner_);
  }
}

bool Transform::is_child_of(const SceneObject& ancestor) const {
  for (SceneObject* p = parent_; p; p = p->transform().parent_)
    if (p == &ancestor) return true;
  return false;
}

void Transform::set_parent(SceneObject* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  if (new_parent && (new_parent == &owner_ || new_parent->transform().is_child_of(owner_))) return;  // no cycles
  // World values to keep, taken before the move.
  const glm::vec3 world_pos = position();
  const glm::quat world_rot = rotation();
  const glm::vec3 world_scale = lossy_scale();
  const ObjectSet old_set = owner_.set();

  detach_from_parent();
  parent_ = new_parent;
  if (new_parent) new_parent->transform().children_.push_back(&owner_);
  else WorldAccess::add_root(World::get(), &owner_, old_set);

  if (keep_world) {
    if (parent_) {
      const Transform& pt = parent_->transform();
      local_position_ = pt.inverse_transform_point(world_pos);
      local_euler_ = quat_to_euler(glm::inverse(pt.rotation()) * world_rot);
      rotation_dirty_ = true;
      const glm::vec3 ps = pt.lossy_scale();
      // A world scale of 6 under a parent of 3 gives a local 2. A parent axis of 0 cannot be
      // divided out, so that local axis becomes 0 instead of infinite or NaN.
      local_scale_ = {ps.x != 0 ? world_scale.x / ps.x : 0.f, ps.y != 0 ? world_scale.y / ps.y : 0.f,
                      ps.z != 0 ? world_scale.z / ps.z : 0.f};
    } else {
      local_position_ = world_pos;
      local_euler_ = quat_to_euler(world_rot);
      rotation_dirty_ = true;
      local_scale_ = world_scale;
    }
  }
  mark_dirty(true);
  owner_.refresh_active_in_hierarchy(true);
}

int Transform::sibling_index() const {
  const auto& list = parent_ ? parent_->transform().children_ : World::get().roots(owner_.set());
  auto it = std::find(list.begin(), list.end(), &owner_);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::set_sibling_index(int index) {
  if (!parent_) {
    WorldAccess::set_root_index(World::get(), &owner_, index);
    return;
  }
  auto& siblings = parent_->transform().children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
  // Clamped after the erase, so the range counts only the other siblings: among three children,
  // index 5 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, &owner_);
  changed();
}

// Descends one level per slash, taking the first child of that name without backtracking: "a/b"
// fails if the first "a" lacks a "b", even when a second "a" has one. An empty path or a trailing
// slash gives null.
SceneObject* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    SceneObject* next = nullptr;
    for (SceneObject* c : at->children_)
      if (c->name() == part) { next = c; break; }
    if (!next) return nullptr;
    if (slash == std::string_view::npos) return next;
    at = &next->transform();
    path.remove_prefix(slash + 1);
  }
  return nullptr;
}

}  // namespace engine
