#pragma once
// Internal: drawing order of world objects (pointer presses, ties between query hits).

#include <cstddef>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::detail {

// Indices of `objects` with the topmost first; equal objects keep their order.
std::vector<std::size_t> topmost_first(const std::vector<const SceneObject*>& objects);

}  // namespace engine::detail
