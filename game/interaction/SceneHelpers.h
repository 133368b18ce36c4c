#pragma once
// Small helpers shared by the drag behaviours and the contact reactions: required children,
// one coordinate of a transform, and the pointer as a world point.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

// Child `index` of `o`; throws std::runtime_error naming the object when it has no such child.
engine::SceneObject& child_of(const engine::SceneObject& o, int index);
// Shows or hides child `index` of `o` (throws like child_of).
void show_child(const engine::SceneObject& o, int index, bool shown);

// Replaces the local z and keeps local x and y.
void set_local_z(engine::SceneObject& o, float z);
// Replaces the world z and keeps world x and y.
void set_world_z(engine::SceneObject& o, float z);

// The world box around a user-interface element's rect (its four corners through its transform).
engine::Bounds2D world_rect(const engine::SceneObject& o);

// A screen point (logical pixels, y up) at `depth` in front of the main camera, as a world point.
// Throws std::runtime_error when the scene has no main camera.
glm::vec3 screen_to_world(glm::vec3 screen);

}  // namespace game
