#pragma once
// Registers the physics components with the type registry: "Rigidbody2D", "BoxCollider2D", "Rigidbody".

namespace engine {

void register_physics_types();

}  // namespace engine
