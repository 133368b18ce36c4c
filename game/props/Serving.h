#pragma once
// Finds the prop of the active scene that serves a room controller's operation.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game::props {

// The prop of type T (hidden ones too) whose `operation` is `operation`; throws when there is none.
template <class T>
T& serving(std::string_view operation) {
  for (engine::SceneObject* root : engine::World::get().roots(engine::ObjectSet::scene))
    for (T* p : root->get_components_in_children<T>(true))
      if (p->operation == operation) return *p;
  throw std::runtime_error("no prop serves \"" + std::string(operation) + "\"");
}

}  // namespace game::props
