#pragma once
// Bite marks of the eating scene: copies of the scene object "DepthMask" placed in the scene's
// root. Their number is capped so that a thousand presses cost no more memory or frame time than
// the cap: the oldest mark still standing goes when a new one would exceed it.

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

namespace game::eating {

// The most bite marks that stand at once.
inline constexpr int max_bite_marks = 48;

// Places a copy of "DepthMask" at `at`, unrotated; throws when the scene has no "DepthMask".
engine::SceneObject& place_bite_mark(glm::vec3 at);
// Marks placed and still standing (tests and tools).
int bite_mark_count();

}  // namespace game::eating
