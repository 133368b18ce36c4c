#include "DrawOrder.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

constinit PerRuntime<DrawOrder> custom_order_value;

DrawOrder& custom_order() {
  return *custom_order_value;
}

// Position in hierarchy order: the set, then the sibling index at every level from the root.
// An ancestor's key is a prefix of its descendants', so it sorts before them.
std::vector<int> hierarchy_key(const SceneObject& o) {
  std::vector<int> key;
  const SceneObject* at = &o;
  for (; at->parent(); at = at->parent()) key.push_back(at->transform().sibling_index());
  key.push_back(at->transform().sibling_index());
  key.push_back(static_cast<int>(at->set()));
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

void Physics2D::set_draw_order(DrawOrder above) { custom_order() = std::move(above); }

bool Physics2D::drawn_above(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return false;
  if (const DrawOrder& custom = custom_order()) return custom(a, b);
  return hierarchy_key(b) < hierarchy_key(a);
}

namespace detail {

std::vector<std::size_t> topmost_first(const std::vector<const SceneObject*>& objects) {
  std::vector<std::size_t> order(objects.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (objects.size() < 2) return order;
  if (const DrawOrder& custom = custom_order()) {
    // Insertion sort that never leaves the range, whatever the comparator answers.
    try {
      for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && objects[order[j]] != objects[order[j - 1]] &&
                                custom(*objects[order[j]], *objects[order[j - 1]]);
             --j)
          std::swap(order[j], order[j - 1]);
    } catch (const std::exception& e) {
      log::errorf("Physics2D: the drawing order failed ({}); hits keep the order found", e.what());
      std::iota(order.begin(), order.end(), std::size_t{0});
    }
    return order;
  }
  std::vector<std::vector<int>> keys;
  keys.reserve(objects.size());
  for (const SceneObject* o : objects) keys.push_back(hierarchy_key(*o));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
  return order;
}

}  // namespace detail
}  // namespace engine
