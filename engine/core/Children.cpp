/*
 * Reaches a parent's children by index through its transform, throwing MissingReference for an
 * index without a child, so callers never test for null.
 */
#include "engine/core/Children.h"

#include <string>

namespace engine {

SceneObject& child_at(const SceneObject& parent, int index) {
  if (SceneObject* c = parent.transform().child(index)) return *c;
  throw MissingReference("'" + parent.name() + "' has no child " + std::to_string(index));
}

void set_child_active(const SceneObject& parent, int index, bool active) { child_at(parent, index).set_active(active); }

}  // namespace engine
