#pragma once
// Children addressed by position, as props address their parts ("child 0 is the light").

#include "engine/core/SceneObject.h"

namespace engine {

// The child at `index` (sibling order); throws MissingReference naming the parent when there is none.
SceneObject& child_at(const SceneObject& parent, int index);
// Shows or hides the child at `index`; throws like child_at.
void set_child_active(const SceneObject& parent, int index, bool active);
// The component T on the child at `index`; throws MissingReference or MissingComponent.
template <class T>
T& child_component(const SceneObject& parent, int index) {
  return child_at(parent, index).get<T>();
}

}  // namespace engine
