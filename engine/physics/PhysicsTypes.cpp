/*
 * Remembers the type records of the three registered physics components and uses them to tell
 * whether a component is one of them. register_physics_types fills the three pointers, and the
 * lookups then compare a component's own record against them. A component without a record falls
 * back to dynamic_cast.
 */
#include "engine/physics/PhysicsTypes.h"

#include "PhysicsWorld.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace detail {
namespace {
// Set once at registration, like the registry's own tables: the same for every runtime.
const TypeInfo* box_type = nullptr;
const TypeInfo* body2d_type = nullptr;
const TypeInfo* body3d_type = nullptr;
}  // namespace

void set_physics_types(const TypeInfo* box, const TypeInfo* body2d, const TypeInfo* body3d) {
  box_type = box;
  body2d_type = body2d;
  body3d_type = body3d;
}

bool is_physics_component(const Component& c) {
  // Registered types answer by identity; only unregistered ones need the casts.
  if (const TypeInfo* t = c.type()) return t == box_type || t == body2d_type || t == body3d_type;
  return dynamic_cast<const Collider2D*>(&c) || dynamic_cast<const Rigidbody2D*>(&c) ||
         dynamic_cast<const Rigidbody*>(&c);
}

Rigidbody2D* as_body2d(Component& c) {
  // The match is exact: a registered type with any other record gives nullptr, even if it derives
  // from Rigidbody2D. The identity check is what makes the static_cast valid.
  if (const TypeInfo* t = c.type()) return t == body2d_type ? static_cast<Rigidbody2D*>(&c) : nullptr;
  return dynamic_cast<Rigidbody2D*>(&c);
}

Collider2D* as_collider2d(Component& c) {
  // BoxCollider2D is the one registered collider type known here; another would need its own
  // comparison.
  if (const TypeInfo* t = c.type()) return t == box_type ? static_cast<Collider2D*>(&c) : nullptr;
  return dynamic_cast<Collider2D*>(&c);
}

}  // namespace detail

void register_physics_types() {
  const TypeInfo& box = register_type<BoxCollider2D>("BoxCollider2D");
  const TypeInfo& body2d = register_type<Rigidbody2D>("Rigidbody2D");
  const TypeInfo& body3d = register_type<Rigidbody>("Rigidbody");
  detail::set_physics_types(&box, &body2d, &body3d);
}

}  // namespace engine
